// The runtime's dialogs: the modal input query and question, and the asynchronous input,
// question, message and login requests, whose dialogs open one at a time beside the game
// and whose answers reach scripts as dialog events (subtype 63) with a result map.
#pragma once

#include <cstdint>
#include <string>

// Shows the input query; true on OK with the answer in `answer`, false on Cancel
// (`answer` untouched).
bool Dialog_InputQuery(const char* caption, const char* prompt, const char* defaultText, std::string* answer);
// True for Yes.
bool Dialog_Question(const char* caption, const char* prompt);

// Each queues a request and returns its id; the oldest queued request has the open
// dialog, and the next one opens when its result is delivered.
int32_t Dialog_RequestInputAsync(const char* caption, const char* prompt, const char* defaultText);
int32_t Dialog_RequestQuestionAsync(const char* caption, const char* prompt);
int32_t Dialog_RequestMessageAsync(const char* caption, const char* message);
int32_t Dialog_RequestLoginAsync(const char* userName, const char* password);

// Opens the dialog of the oldest queued request, if any.
void DialogQueue_ShowNext();
// Marks the request finished with its status and answer; an id no longer listed is
// ignored. A login's answer is the user name, "#" and the password.
void Dialog_CompleteRequest(int32_t id, int32_t status, const std::string& answer);
void Dialog_CompleteLoginRequest(int32_t id, int32_t userNameLength, const std::string& combined);
// From the main loop's message pump: the open dialog's answer, once the player closed it,
// completes its request.
void DialogQueue_Pump();
// The run ends: the open dialog closes unanswered and the queue empties.
void DialogQueue_Clear();
