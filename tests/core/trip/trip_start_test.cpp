#include <gtest/gtest.h>

#include "core/settings/settings_file.h"
#include "core/trip/trip_model.h"
#include "support/failing_file_system.h"
#include "support/fake_main_window.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"

namespace {

using TestingSupport::FailingFileSystem;
using TestingSupport::FakeMainWindow;
using TestingSupport::FileStep;
using TestingSupport::MessageRecorder;
using TestingSupport::TempFolder;
using Trip::Control;

class TripStartTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  MessageRecorder messages_;
  Settings::SettingsStore store_{messages_.messages};
  Trip::TripModel model_{store_, messages_.messages};
  FakeMainWindow window_;
};

TEST_F(TripStartTest, FirstStartShowsZerosAndTheDefaultSettings) {
  model_.Initialise(window_);
  for (Control c :
       {Control::DistanceBox, Control::Fuel1LitresBox, Control::Fuel1CostBox,
        Control::Fuel2LitresBox, Control::Fuel2CostBox, Control::TotalCostPanel,
        Control::SavingPanel, Control::MilesPerGallonPanel, Control::MilesPerLitrePanel,
        Control::KmPerLitrePanel, Control::CostPer100MilesPanel, Control::CostPer100KmPanel,
        Control::MilesPerTankPanel, Control::KmPerTankPanel}) {
    EXPECT_EQ(window_.Text(c), "0");
  }
  EXPECT_EQ(window_.Text(Control::TankLitresPanel), "55.00");
  EXPECT_EQ(window_.Text(Control::VehicleNamePanel), "Mazda Bongo");
  EXPECT_EQ(window_.Text(Control::CurrencyPanel), "UK Sterling");
  EXPECT_EQ(window_.ItemIndex(Control::DistanceUnitList), 0);
  EXPECT_EQ(window_.ItemIndex(Control::Fuel1CostModeList), 0);
  EXPECT_EQ(window_.ItemIndex(Control::Fuel2CostModeList), 0);
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(static_cast<long double>(model_.Figures().Tank1Litres), 55.0L);
  EXPECT_EQ(static_cast<long double>(model_.Figures().MinMpg), 20.0L);
  EXPECT_EQ(static_cast<long double>(model_.Figures().MaxMpg), 40.0L);
  EXPECT_EQ(static_cast<long double>(model_.Figures().PumpPrice), 1.5L);
}

TEST_F(TripStartTest, WhenNoFileCanBeCreatedTheWindowShowsTheZeroRecord) {
  FailingFileSystem fs(FileStep::CreateUnique);
  Runtime::ScopedFileSystem use(fs);
  model_.Initialise(window_);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].line1, "File Create Error");
  EXPECT_EQ(window_.Text(Control::TankLitresPanel), "0.00");
  EXPECT_EQ(window_.Text(Control::VehicleNamePanel), "");
  EXPECT_EQ(window_.Text(Control::CurrencyPanel), "");
  EXPECT_EQ(window_.ItemIndex(Control::DistanceUnitList), 0);
  EXPECT_EQ(window_.Text(Control::DistanceBox), "0");
}

TEST_F(TripStartTest, StartDataTouchesOnlyTheSettingsControls) {
  model_.Initialise(window_);
  window_.SetText(Control::MilesPerGallonPanel, "36.37");
  window_.SetText(Control::DistanceBox, "320");
  window_.SetText(Control::TankLitresPanel, "115.00");
  window_.SetItemIndex(Control::DistanceUnitList, 1);
  model_.Figures().TripMiles = Runtime::Real48(320.0L);

  store_.Record().DistanceUnit = 7;  // outside the list
  store_.Record().Cost2Mode = 1;
  store_.Record().TankSize1 = Runtime::Real48(0.0L);
  store_.Record().VehicleName.SetText(" Van 2 ");
  model_.ShowSettings(window_);

  EXPECT_EQ(window_.ItemIndex(Control::DistanceUnitList), -1);
  EXPECT_EQ(window_.ItemIndex(Control::Fuel2CostModeList), 1);
  EXPECT_EQ(window_.Text(Control::TankLitresPanel), "0.00");
  EXPECT_EQ(window_.Text(Control::VehicleNamePanel), " Van 2 ") << "names are shown as stored";
  EXPECT_EQ(window_.Text(Control::MilesPerGallonPanel), "36.37");
  EXPECT_EQ(window_.Text(Control::DistanceBox), "320");
  EXPECT_EQ(static_cast<long double>(model_.Figures().TripMiles), 320.0L);
  EXPECT_EQ(window_.focus_moves, 0);
}

TEST_F(TripStartTest, StartDataShowsLargeTankSizesWithoutGrouping) {
  model_.Initialise(window_);
  store_.Record().TankSize1 = Runtime::Real48(1234.5L);
  model_.ShowSettings(window_);
  EXPECT_EQ(window_.Text(Control::TankLitresPanel), "1234.50");
}

}  // namespace
