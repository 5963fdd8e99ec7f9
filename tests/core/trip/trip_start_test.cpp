/*
 * Checks what the trip window shows at start and after the first Apply, by driving a real trip
 * model against a fake window and a message recorder. Control runs from Initialise, which fills
 * the window and the settings record, to ApplyClicked or ShowSettings, and the tests then read
 * back control texts, list indexes and recorded messages. The model and the tests share one
 * settings store, so a change made through Record() is what the next ShowSettings displays.
 * Initialise comes first in each test, since the later steps build on what it read.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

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

// Declaration order matters: model_ is built from store_ and messages_, so both must stand above
// it, and they are then also destroyed after it.
class TripStartTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  MessageRecorder messages_;
  Settings::SettingsStore store_;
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
  // A first start is a normal case, so finding no settings yet must not be reported to the user.
  EXPECT_TRUE(messages_.shown.empty());
}

// The first Apply after the start works with the settings the start read:
// tank 1 of 55 litres and no tank 2, 20 to 40 miles per gallon, a pump price
// of 1.5. Each trip lies just inside or just outside one of them (a UK
// gallon is 4.546092 litres; every cost is 1 a litre, inside 0.5 to 2).
TEST_F(TripStartTest, TheFirstApplyUsesTheSettingsReadAtStart) {
  // One trip: the texts typed into the five boxes, the single panel to check, and the first lines
  // of the messages expected, where an empty list means none may appear. The order of boxes must
  // match the control array in the loop below.
  struct Case {
    std::array<const char*, 5> boxes;
    Control panel;
    const char* shown;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      // 320 miles on 40 litres: 8 a litre, 440 miles on 55 litres.
      {{"320", "40", "40", "0", "0"}, Control::MilesPerTankPanel, "440", {}},
      {{"320", "40", "40", "0", "0"}, Control::TankLitresPanel, "55.00", {}},
      // 88 miles on 10 litres: 40.006 mpg; 87.9: 39.96.
      {{"88", "10", "10", "0", "0"},
       Control::MilesPerGallonPanel,
       "40.01",
       {"Fuel MPG is above Expected Range."}},
      {{"87.9", "10", "10", "0", "0"}, Control::MilesPerGallonPanel, "39.96", {}},
      // 44 miles on 10 litres: 20.003 mpg; 43.9: 19.957.
      {{"44", "10", "10", "0", "0"}, Control::MilesPerGallonPanel, "20.00", {}},
      {{"43.9", "10", "10", "0", "0"},
       Control::MilesPerGallonPanel,
       "19.96",
       {"Fuel MPG is below Expected Range."}},
      // Fuel 2 only: 10 litres at the pump would cost 15, 12 were paid.
      {{"50", "0", "0", "10", "12"}, Control::SavingPanel, "3.00", {}},
  };
  // Each case builds its own model, window and recorder instead of the fixture's, so no figures or
  // messages carry over from the trip before.
  for (const Case& c : cases) {
    TempFolder fresh;  // a first start each time
    MessageRecorder messages;
    Settings::SettingsStore store;
    Trip::TripModel model{store, messages.messages};
    FakeMainWindow window;
    model.Initialise(window);
    const Control boxes[] = {Control::DistanceBox, Control::Fuel1LitresBox, Control::Fuel1CostBox,
                             Control::Fuel2LitresBox, Control::Fuel2CostBox};
    for (std::size_t i = 0; i < 5; ++i) window.SetText(boxes[i], c.boxes[i]);
    model.ApplyClicked(window);
    // The distance typed names the failing case, and EXPECT lets the remaining cases run.
    EXPECT_EQ(window.Text(c.panel), c.shown) << c.boxes[0];
    std::vector<std::string> lines;
    for (const auto& m : messages.shown) lines.push_back(m.line1);
    EXPECT_EQ(lines, c.messages) << c.boxes[0];
  }
}

TEST_F(TripStartTest, WhenNoFileCanBeCreatedTheWindowShowsTheZeroRecord) {
  FailingFileSystem fs(FileStep::CreateUnique);
  Runtime::ScopedFileSystem use(fs);
  model_.Initialise(window_);
  // ASSERT, because the next line indexes the first message and must not run on an empty list.
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].line1, "File Create Error");
  // The zero record shows 0.00 here, not the 55.00 of the defaults, so a failed create does not
  // fall back to them.
  EXPECT_EQ(window_.Text(Control::TankLitresPanel), "0.00");
  EXPECT_EQ(window_.Text(Control::VehicleNamePanel), "");
  EXPECT_EQ(window_.Text(Control::CurrencyPanel), "");
  EXPECT_EQ(window_.ItemIndex(Control::DistanceUnitList), 0);
  EXPECT_EQ(window_.Text(Control::DistanceBox), "0");
}

TEST_F(TripStartTest, StartDataTouchesOnlyTheSettingsControls) {
  model_.Initialise(window_);
  // Marker values: the first two must survive ShowSettings, while the tank size and the list index
  // must be overwritten.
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

  // An index of 7 has no entry, so nothing is selected; neither the earlier 1 nor a default of 0
  // may remain.
  EXPECT_EQ(window_.ItemIndex(Control::DistanceUnitList), -1);
  EXPECT_EQ(window_.ItemIndex(Control::Fuel2CostModeList), 1);
  EXPECT_EQ(window_.Text(Control::TankLitresPanel), "0.00");
  EXPECT_EQ(window_.Text(Control::VehicleNamePanel), " Van 2 ") << "names are shown as stored";
  EXPECT_EQ(window_.Text(Control::MilesPerGallonPanel), "36.37");
  EXPECT_EQ(window_.Text(Control::DistanceBox), "320");
  // Exact comparison works because 320 has an exact binary form, so the trip through Real48 loses
  // nothing.
  EXPECT_EQ(static_cast<long double>(model_.Figures().TripMiles), 320.0L);
  // The count is never reset, so it covers Initialise as well as ShowSettings.
  EXPECT_EQ(window_.focus_moves, 0);
}

TEST_F(TripStartTest, StartDataShowsLargeTankSizesWithoutGrouping) {
  model_.Initialise(window_);
  // 1234.5 is exact in binary, so the text tests only the format: two decimals and no separator,
  // not 1,234.50.
  store_.Record().TankSize1 = Runtime::Real48(1234.5L);
  model_.ShowSettings(window_);
  EXPECT_EQ(window_.Text(Control::TankLitresPanel), "1234.50");
}

}  // namespace
