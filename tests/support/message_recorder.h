// Stands in for the message dialog: records what each showing displayed and
// answers questions from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/desktop/beep.h"
#include "core/messages/messages.h"

namespace testing_support {

struct ShownMessage {
  std::string caption;
  std::string line1;
  std::string line2;
  bool question = false;
  friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
};

class MessageRecorder final : public UserMessages::MessageView {
 public:
  MessageRecorder() {
    UserMessages::SetMessageView(this);
    runtime::SetBeepHandler([this](unsigned type) { beeps.push_back(type); });
  }
  ~MessageRecorder() override {
    UserMessages::SetMessageView(nullptr);
    runtime::SetBeepHandler({});
  }

  // Answers for the next questions, in order: "Yes", "No", or "" for a
  // dialog closed without a button (LastAnswer left as it was).
  std::deque<std::string> answers;
  std::vector<ShownMessage> shown;
  std::vector<unsigned> beeps;

  void ShowModal() override {
    const UserMessages::MessageContent content = UserMessages::ContentForKind();
    const bool question = UserMessages::MessageKind == UserMessages::kModeQuestion;
    shown.push_back({content.caption, content.line1, content.line2, question});
    if (question) {
      if (!answers.empty()) {
        if (!answers.front().empty()) UserMessages::LastAnswer = answers.front();
        answers.pop_front();
      }
    } else {
      UserMessages::LastAnswer = "";
    }
  }
};

}  // namespace testing_support
