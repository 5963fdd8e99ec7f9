// Stands in for the message dialog: records what each message showed and
// answers questions from a script. It owns the Messages object that the
// code under test is handed.
//
//   MessageRecorder recorder;
//   Settings::ShowFileOutcome(store.Read(), recorder.messages);
//   recorder.answers = {"No"};
//   ... code that asks ...
//   EXPECT_EQ(recorder.shown[0].line1, "Do you want to Save changes ?.");
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/desktop/beep.h"
#include "core/messages/messages.h"

namespace TestingSupport {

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
    Runtime::SetBeepHandler([this](unsigned type) { beeps.push_back(type); });
  }
  ~MessageRecorder() override { Runtime::SetBeepHandler({}); }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  // What the code under test shows its messages through.
  UserMessages::Messages messages{this};

  // Answers for the next questions, in order: "Yes", "No", or "" for a
  // dialog closed without a button (the previous answer given back).
  std::deque<std::string> answers;
  std::vector<ShownMessage> shown;
  std::vector<unsigned> beeps;

  UserMessages::Answer ShowModal(const UserMessages::Message& message) override {
    const UserMessages::MessageContent content = UserMessages::ContentOf(message);
    const bool question = message.kind == UserMessages::MessageKind::Question;
    shown.push_back({content.caption, content.line1, content.line2, question});
    if (!question) return UserMessages::Answer::None;
    UserMessages::Answer answer = messages.LastAnswer();
    if (!answers.empty()) {
      if (answers.front() == "Yes") answer = UserMessages::Answer::Yes;
      if (answers.front() == "No") answer = UserMessages::Answer::No;
      answers.pop_front();
    }
    return answer;
  }
};

}  // namespace TestingSupport
