// Remote storage through the Steam link: the user's cloud files, sharing one, the older
// workshop publish built on two shares, and the screenshot library. Share and publish
// results only reach the console.
#pragma once

#include <cstdint>
#include <string>

void Steam_RemoteStorage_Init();
void Steam_RemoteStorage_Shutdown();

// 1 or 0; the text's own bytes at most.
bool Steam_FileWrite(const char* name, const void* data, int32_t size);
// A local file (save folder, else program folder) written under the remote name.
bool Steam_FileWriteFile(const char* remoteName, const char* localName);
// The file's bytes up to its first zero byte; false (and nothing) when it cannot be read.
bool Steam_FileRead(const char* name, std::string* text);
// 1 started, 0 refused.
bool Steam_FileShare(const char* name);
bool Steam_PublishWorkshopFile(const char* file, const char* preview, const char* title, const char* description);

void Steam_Screenshots_Init();
void Steam_Screenshots_Shutdown();
// Once per press of the screenshot key.
bool Steam_TakeScreenshotRequest();
// The screenshot's handle, or -1 when the file is in neither folder.
int64_t Steam_SendScreenshot(const char* file, int32_t width, int32_t height);
