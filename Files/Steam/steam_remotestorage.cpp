// Cloud files, shares, the workshop publish and screenshots through the Steam link.
#include "Files/Steam/steam_remotestorage.h"

#include "Files/Debug/Console.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Steam/SteamCallbacks.h"

#include <cstring>
#include <string>
#include <vector>

// The publish's own call result, registered anew for each publish.
class RemoteStorageCallbacks {
public:
    // Takes one publish's call at a time; publishInProgress keeps a second from replacing it. A
    // call of 0 runs OnPublished before Wait returns.
    void Wait(Host::SteamApiCall call) { Steam_AwaitResult(m_published, call, this, &RemoteStorageCallbacks::OnPublished); }

private:
    void OnPublished(Host::RemoteStoragePublishFileResult_t* result, bool ioFailure)
    {
        // Result 1 is Steam's success code; an IO failure counts as an error whatever the result
        // field holds.
        if (result->result != 1 || ioFailure)
            DebugConsole->Output("Error publishing to workshop - error code %d\n", result->result);
        else DebugConsole->Output("workshop publish success\n");
        // Cleared on success and failure alike; while it stays set, Steam_PublishWorkshopFile
        // refuses every new publish.
        g_SteamState.publishInProgress = false;
    }

    CCallResult<RemoteStorageCallbacks, Host::RemoteStoragePublishFileResult_t> m_published;
};

namespace steam_remotestorage {

// A share's result: a plain share only logs it; a share of the publish chain counts down
// and, when the last is in, publishes.
class CFileShareResultHandler final : public CSteamRequestHandler {
public:
    explicit CFileShareResultHandler(bool chain) : m_chain(chain) {}
    // A call of 0 answers inside this function and deletes the handler, so nothing may touch the
    // object after Wait.
    void Wait(Host::SteamApiCall call) { Steam_AwaitResult(m_shared, call, this, &CFileShareResultHandler::OnShared); }

private:
    void OnShared(Host::RemoteStorageFileShareResult_t* result, bool ioFailure)
    {
        if (m_chain) OnPublishShare(result, ioFailure);
        else if (ioFailure) DebugConsole->Output("File share failed : IO Failure\n");
        else if (result->result == 1) DebugConsole->Output("File share success\n");
        else DebugConsole->Output("File share failed with error: %d\n", result->result);
        // The call result has already dropped its call before it runs the handler, so its
        // destructor finds nothing to unregister. This must stay the last statement.
        delete this;
    }
    static void OnPublishShare(const Host::RemoteStorageFileShareResult_t* result, bool ioFailure);

    bool m_chain;
    CCallResult<CFileShareResultHandler, Host::RemoteStorageFileShareResult_t> m_shared;
};

// Runs once per share of the chain, whatever its outcome. A failure is only noted in shareFailed,
// so the count still reaches zero and the publish is either sent or ended.
void CFileShareResultHandler::OnPublishShare(const Host::RemoteStorageFileShareResult_t* result, bool ioFailure)
{
    CSteamState& s = g_SteamState;
    if (ioFailure) {
        DebugConsole->Output("File share failed: IO Failure\n");
        s.shareFailed = true;
    } else if (result->result != 1) {
        DebugConsole->Output("File share failed with error: %d\n", result->result);
        s.shareFailed = true;
    } else {
        DebugConsole->Output("File share success\n");
    }
    // With a preview the count starts at 2: the first answer leaves 1 and returns, the second
    // leaves 0 and goes on. The order in which the two arrive doesn't matter.
    if (--s.sharesOutstanding > 0) return;
    // One failed share ends the whole publish, and the flag is released so that another can start.
    if (s.shareFailed) {
        s.publishInProgress = false;
        return;
    }
    // Reads the copies held in the state, because the shares usually answer long after the
    // caller's own strings were passed in. Without a preview its name is empty.
    const Host::SteamApiCall call = Steam_RemoteStorage()->PublishWorkshopFile(
        s.publishFile.c_str(), s.publishPreview.c_str(), Steam_AppId(), s.publishTitle.c_str(),
        s.publishDescription.c_str(), 0, nullptr, 0);
    s.remoteStorageCallbacks->Wait(call);
}

// Does not check the storage interface: both callers have tested it first.
void Share(const char* name, bool chain)
{
    // The handler owns itself and is deleted in OnShared, so no pointer to it is kept.
    auto* handler = new CFileShareResultHandler(chain);
    handler->Wait(Steam_RemoteStorage()->FileShare(name));
}

} // namespace steam_remotestorage

void Steam_RemoteStorage_Init()
{
    g_SteamState.publishInProgress = false;
    g_SteamState.remoteStorageCallbacks = new RemoteStorageCallbacks();
}

// Deleting the callbacks also unregisters a publish result still awaited, through the call
// result's destructor.
void Steam_RemoteStorage_Shutdown()
{
    CSteamState& s = g_SteamState;
    delete s.remoteStorageCallbacks;
    s.remoteStorageCallbacks = nullptr;
    s.publishFile.clear();
    s.publishPreview.clear();
    s.publishTitle.clear();
    s.publishDescription.clear();
}

bool Steam_FileWrite(const char* name, const void* data, int32_t size)
{
    Host::ISteamRemoteStorage* storage = Steam_RemoteStorage();
    if (!storage) return false;
    storage->FileForget(name);
    if (!storage->FileWrite(name, data, size)) return false;
    // Set once the file has been written; its own outcome does not change the returned value.
    storage->SetSyncPlatforms(name, Host::STEAM_PLATFORMS_ALL);
    return true;
}

bool Steam_FileWriteFile(const char* remoteName, const char* localName)
{
    std::string path;
    if (!Steam_FindLocalFile(localName, &path)) {
        DebugConsole->Output("Failed to find local file %s\n", localName);
        return false;
    }
    std::string bytes;
    if (!LoadSave_ReadWholeFile(path.c_str(), bytes)) {
        DebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return false;
    }
    // The length comes from the string's size, so zero bytes inside the file are written too.
    return Steam_FileWrite(remoteName, bytes.data(), int32_t(bytes.size()));
}

bool Steam_FileRead(const char* name, std::string* text)
{
    Host::ISteamRemoteStorage* storage = Steam_RemoteStorage();
    if (!storage) return false;
    if (!storage->FileExists(name)) {
        DebugConsole->Output("File read failed: file does not exist\n");
        return false;
    }
    const int32_t size = storage->GetFileSize(name);
    // An empty file counts as unreadable, just like a missing one.
    if (size <= 0) return false;
    // One byte more than the file holds: 5 bytes get a buffer of 6, whose last zero ends the text.
    // A short read fails before the caller's text is changed.
    std::vector<char> bytes(size_t(size) + 1, 0);
    if (storage->FileRead(name, bytes.data(), size) != size) return false;
    *text = bytes.data();
    return true;
}

bool Steam_FileShare(const char* name)
{
    if (!Steam_LoggedOn()) {
        DebugConsole->Output("File share failed: must be logged on\n");
        return false;
    }
    Host::ISteamRemoteStorage* storage = Steam_RemoteStorage();
    if (!storage || !storage->FileExists(name)) {
        DebugConsole->Output("File share failed: \"%s\" does not exist, must write first\n", name);
        return false;
    }
    DebugConsole->Output("Uploading %s to cloud...\n", name);
    steam_remotestorage::Share(name, false);
    // True means only that the share was started, even if its call has already failed.
    return true;
}

bool Steam_PublishWorkshopFile(const char* file, const char* preview, const char* title, const char* description)
{
    CSteamState& s = g_SteamState;
    Host::ISteamRemoteStorage* storage = Steam_RemoteStorage();
    // The refusals all come before the state is written, so a refused call leaves the names of a
    // running publish alone.
    if (s.publishInProgress) {
        DebugConsole->Output("Workshop publish already in progress...\n");
        return false;
    }
    if (!storage || !storage->FileExists(file)) {
        DebugConsole->Output("Write file \"%s\" to remote storage first\n", file);
        return false;
    }
    // A null and an empty preview both mean none, and then a single share is made.
    const bool withPreview = preview && *preview;
    if (withPreview && !storage->FileExists(preview)) {
        DebugConsole->Output("Write file \"%s\" to remote storage first\n", preview);
        return false;
    }
    if (!Steam_LoggedOn()) {
        DebugConsole->Output("Workshop publish error - user must be logged on\n");
        return false;
    }
    DebugConsole->Output("workshop publish - uploading to cloud...\n");
    // Every share counts before the first can answer, which an unsent call does at once.
    s.sharesOutstanding = withPreview ? 2 : 1;
    // Set before the shares, since an unsent call runs OnPublishShare inside Share and may clear
    // it again; setting it afterwards would leave the publish open.
    s.publishInProgress = true;
    s.shareFailed = false;
    s.publishFile = file;
    s.publishPreview = withPreview ? preview : "";
    s.publishTitle = title ? title : "";
    s.publishDescription = description ? description : "";
    steam_remotestorage::Share(file, true);
    // Sent even if the first share has already failed: the count was set to 2 and needs both
    // answers to end.
    if (withPreview) steam_remotestorage::Share(preview, true);
    return true;
}

// ---- screenshots ----

class ScreenshotCallbacks {
public:
    ScreenshotCallbacks() : m_requested(this, &ScreenshotCallbacks::OnRequested) {}

    // A flag, not a count: two requests between two polls are reported as one.
    bool requested = false;

private:
    void OnRequested(Host::ScreenshotRequested_t*) { requested = true; }

    CCallback<ScreenshotCallbacks, Host::ScreenshotRequested_t> m_requested;
};

void Steam_Screenshots_Init()
{
    // Registered before the hook is switched on, so that no request can come without a listener.
    g_SteamState.screenshotCallbacks = new ScreenshotCallbacks();
    // Once hooked, Steam leaves taking the picture to the program and sends a request instead.
    if (Host::ISteamScreenshots* screenshots = Steam_Screenshots()) screenshots->HookScreenshots(true);
}

void Steam_Screenshots_Shutdown()
{
    delete g_SteamState.screenshotCallbacks;
    g_SteamState.screenshotCallbacks = nullptr;
}

// Reading the request also clears it, so a second caller in the same round gets false.
bool Steam_TakeScreenshotRequest()
{
    ScreenshotCallbacks* callbacks = g_SteamState.screenshotCallbacks;
    if (!callbacks || !callbacks->requested) return false;
    callbacks->requested = false;
    return true;
}

int64_t Steam_SendScreenshot(const char* file, int32_t width, int32_t height)
{
    std::string path;
    Host::ISteamScreenshots* screenshots = Steam_Screenshots();
    if (!Steam_FindLocalFile(file, &path)) {
        DebugConsole->Output("steam_send_screenshot: failed to find file %s\n", file);
        return -1;
    }
    if (!screenshots) return -1;
    // Steam's handle is an unsigned 32-bit number; the wider return type keeps it apart from -1.
    return int64_t(screenshots->AddScreenshotToLibrary(path.c_str(), nullptr, width, height));
}
