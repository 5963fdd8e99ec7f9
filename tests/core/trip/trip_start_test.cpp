#include "core/trip/trip_calculation.h"

#include <gtest/gtest.h>

#include "core/settings/settings_file.h"
#include "support/failing_file_system.h"
#include "support/fake_main_window.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"

namespace {

using FuelUnit::Control;
using testing_support::FailingFileSystem;
using testing_support::FakeFuelWindow;
using testing_support::FileStep;
using testing_support::MessageRecorder;
using testing_support::TempFolder;

class FuelUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Options::Config = {};
    FuelUnit::TripFigures = {};
  }
  TempFolder folder_;
  MessageRecorder messages_;
  FakeFuelWindow window_;
};

TEST_F(FuelUnitTest, FirstStartShowsZerosAndTheDefaultSettings) {
  FuelUnit::FormCreate(window_);
  for (Control c :
       {Control::Edit_1, Control::Edit_2, Control::Edit_3, Control::Edit_4, Control::Edit_5,
        Control::CostPan, Control::SavePan, Control::Fdata_1, Control::Fdata_2, Control::Fdata_3,
        Control::Fdata_4, Control::Fdata_5, Control::Fdata_6, Control::Fdata_7}) {
    EXPECT_EQ(window_.Text(c), "0");
  }
  EXPECT_EQ(window_.Text(Control::Fdata_8), "55.00");
  EXPECT_EQ(window_.Text(Control::NamePan), "Mazda Bongo");
  EXPECT_EQ(window_.Text(Control::CrcyPan), "UK Sterling");
  EXPECT_EQ(window_.ItemIndex(Control::DistaPick), 0);
  EXPECT_EQ(window_.ItemIndex(Control::CostPick1), 0);
  EXPECT_EQ(window_.ItemIndex(Control::CostPick2), 0);
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(static_cast<long double>(FuelUnit::TripFigures.Tank1Litres), 55.0L);
  EXPECT_EQ(static_cast<long double>(FuelUnit::TripFigures.MinMpg), 20.0L);
  EXPECT_EQ(static_cast<long double>(FuelUnit::TripFigures.MaxMpg), 40.0L);
  EXPECT_EQ(static_cast<long double>(FuelUnit::TripFigures.PumpPrice), 1.5L);
}

TEST_F(FuelUnitTest, WhenNoFileCanBeCreatedTheWindowShowsTheZeroRecord) {
  FailingFileSystem fs(FileStep::CreateUnique);
  rtl::ScopedFileSystem use(fs);
  FuelUnit::FormCreate(window_);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].line1, "File Create Error");
  EXPECT_EQ(window_.Text(Control::Fdata_8), "0.00");
  EXPECT_EQ(window_.Text(Control::NamePan), "");
  EXPECT_EQ(window_.Text(Control::CrcyPan), "");
  EXPECT_EQ(window_.ItemIndex(Control::DistaPick), 0);
  EXPECT_EQ(window_.Text(Control::Edit_1), "0");
}

TEST_F(FuelUnitTest, StartDataTouchesOnlyTheSettingsControls) {
  FuelUnit::FormCreate(window_);
  window_.SetText(Control::Fdata_1, "36.37");
  window_.SetText(Control::Edit_1, "320");
  window_.SetText(Control::Fdata_8, "115.00");
  window_.SetItemIndex(Control::DistaPick, 1);
  FuelUnit::TripFigures.TripMiles = rtl::Real48(320.0L);

  Options::Config.DistanceUnit = 7;  // outside the list
  Options::Config.Cost2Mode = 1;
  Options::Config.TankSize1 = rtl::Real48(0.0L);
  Options::Config.VehicleName.SetText(" Van 2 ");
  FuelUnit::StartData(window_);

  EXPECT_EQ(window_.ItemIndex(Control::DistaPick), -1);
  EXPECT_EQ(window_.ItemIndex(Control::CostPick2), 1);
  EXPECT_EQ(window_.Text(Control::Fdata_8), "0.00");
  EXPECT_EQ(window_.Text(Control::NamePan), " Van 2 ") << "names are shown as stored";
  EXPECT_EQ(window_.Text(Control::Fdata_1), "36.37");
  EXPECT_EQ(window_.Text(Control::Edit_1), "320");
  EXPECT_EQ(static_cast<long double>(FuelUnit::TripFigures.TripMiles), 320.0L);
  EXPECT_EQ(window_.focus_moves, 0);
}

TEST_F(FuelUnitTest, StartDataShowsLargeTankSizesWithoutGrouping) {
  FuelUnit::FormCreate(window_);
  Options::Config.TankSize1 = rtl::Real48(1234.5L);
  FuelUnit::StartData(window_);
  EXPECT_EQ(window_.Text(Control::Fdata_8), "1234.50");
}

}  // namespace
