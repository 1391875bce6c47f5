/*
 * Two ways to obtain the feed answer, one by posting the form to a service and one by reading a
 * local file. Both report through the callback with the same LiveOpsAnswer.
 */
#include <fstream>
#include <sstream>
#include <utility>

#include "events/ports/live_ops_source.h"
#include "foundation/routines/routine_runner.h"
#include "host/routines/routine.h"

namespace fernwake::events {
namespace {

// Both parameters are taken by value because the routine outlives the Send call that starts it.
host::Routine AnswerNextFrame(LiveOpsAnswer answer, LiveOpsSource::Callback callback) {
  co_yield host::NextFrame{};
  if (callback) callback(answer);
}

}  // namespace

void WebLiveOpsSource::Send(const host::HttpForm& form, foundation::RoutineRunner& runner, Callback callback) {
  auto request = host::HttpRequest::PostForm(_endpoint, form);
  request->SetTimeout(TimeoutSeconds);
  runner.SendWebRequest(request, [callback = std::move(callback)](const std::shared_ptr<host::HttpRequest>& done) {
    LiveOpsAnswer answer;
    answer.Success = done->Result() == host::HttpResult::Success;
    answer.Text = done->Text();
    answer.Error = done->Error();
    if (callback) callback(answer);
  });
}

void FileLiveOpsSource::Send(const host::HttpForm& form, foundation::RoutineRunner& runner, Callback callback) {
  // The form has no influence on what is read; it is only kept.
  _sentForm = form;
  LiveOpsAnswer answer;
  std::ifstream file(_path, std::ios::binary);
  std::ostringstream text;
  if (file) text << file.rdbuf();
  // An empty file is not an error: it succeeds with empty text.
  if (!file || file.bad()) {
    answer.Error = "Cannot read the event feed file '" + _path + "'";
  } else {
    answer.Success = true;
    answer.Text = text.str();
  }
  // Answers a frame later, failures included, so the callback never runs inside Send.
  runner.StartRoutine(AnswerNextFrame(std::move(answer), std::move(callback)));
}

}  // namespace fernwake::events
