// Stands in for the message dialog: records what each showing displayed and
// answers questions from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/messages/messages.h"
#include "core/desktop/beep.h"

namespace testing_support {

struct ShownMessage {
  std::string caption;
  std::string line1;
  std::string line2;
  bool question = false;
  friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
};

class MessageRecorder final : public ShowMess::MessDialog {
 public:
  MessageRecorder() {
    ShowMess::SetMessDialog(this);
    rtl::SetBeepHandler([this](unsigned type) { beeps.push_back(type); });
  }
  ~MessageRecorder() override {
    ShowMess::SetMessDialog(nullptr);
    rtl::SetBeepHandler({});
  }

  // Answers for the next questions, in order: "Yes", "No", or "" for a
  // dialog closed without a button (MessAnswer left as it was).
  std::deque<std::string> answers;
  std::vector<ShownMessage> shown;
  std::vector<unsigned> beeps;

  void ShowModal() override {
    const ShowMess::MessFormContent content = ShowMess::ContentForMode();
    const bool question = ShowMess::MessMode == ShowMess::kModeQuestion;
    shown.push_back({content.caption, content.line1, content.line2, question});
    if (question) {
      if (!answers.empty()) {
        if (!answers.front().empty()) ShowMess::MessAnswer = answers.front();
        answers.pop_front();
      }
    } else {
      ShowMess::MessAnswer = "";
    }
  }
};

}  // namespace testing_support
