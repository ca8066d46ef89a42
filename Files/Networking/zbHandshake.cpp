// The client's half of the connection handshake: the step machine that non-blocking
// connects run a step of every frame, and the blocking form whose reads wait on the
// program's own servers.
#include "Files/Networking/Handshake.h"
#include "Files/Networking/Network.h"
#include "Files/Networking/zbSocket.h"

#include "Files/Base/Clock.h"
#include "Files/Debug/Console.h"
#include "Host/System/System.h"

#include <cstring>

namespace {
int64_t ConnectTimeoutMicroseconds() { return int64_t(g_NetConnectTimeoutMs) * 1000; }

// Longer input is judged by its beginning. The size is compared first, so a short read is never
// compared past its end.
bool IsRefusal(const uint8_t* bytes, int32_t count)
{
    return count >= NET_REFUSAL_SIZE && std::memcmp(bytes, NET_REFUSAL, NET_REFUSAL_SIZE) == 0;
}

// The frame bytes around a WebSocket payload of that size.
int32_t FrameOverhead(int32_t count) { return count <= 125 ? 2 : count <= 65535 ? 4 : 10; }
} // namespace

// Drives the connect and then the handshake, and posts one event with the outcome. A connect that
// ends in this call goes straight on to the first handshake step below. Afterwards both flags are
// clear and further calls do nothing.
void zbSocket::PollConnect()
{
    if (m_connecting) {
        int32_t error = 0;
        if (ConnectEnded(&error)) {
            m_connecting = false;
            m_connectStart = 0;
            if (error != 0) {
                // Reading the error cleared it: a second look would take it for success.
                Net_LogWinsockError(error);
                Close();
                // Left set, it would make a later plain connect on this socket start a handshake.
                m_handshakePending = false;
                Network_PostNonBlockingConnectEvent(m_id, false);
            } else if (m_handshakePending) {
                m_handshakePending = false;
                m_handshakeStep = HANDSHAKE_START;
                m_handshakeActive = true;
            } else {
                Network_PostNonBlockingConnectEvent(m_id, true);
            }
        } else if (Clock_GetMicroseconds() - m_connectStart > ConnectTimeoutMicroseconds()) {
            m_connecting = false;
            m_handshakePending = false;
            Close();
            Network_PostNonBlockingConnectEvent(m_id, false);
        }
    }
    if (m_handshakeActive) {
        int32_t step = StepHandshake();
        if (step == HANDSHAKE_WAITING) return;
        m_handshakeActive = false;
        // The flag is cleared and a failed socket closed before the event is posted, so the event
        // describes a settled state.
        if (step == HANDSHAKE_FAILED) Close();
        Network_PostNonBlockingConnectEvent(m_id, step == HANDSHAKE_DONE);
    }
}

// Zero means connected and greeted in blocking mode, but only started in non-blocking mode, where
// PollConnect carries on. A WebSocket is upgraded even without withHandshake, which governs just
// the greeting and confirmation that follow.
int32_t zbSocket::ConnectWithHandshake(const char* host, int32_t port, bool withHandshake)
{
    m_host = host ? host : "";
    int32_t result = Connect(host, port);
    if (result != 0) return result;
    if (g_NetNonBlockingConnect) {
        m_withHandshake = withHandshake;
        // Connect has already set m_connecting; this flag tells PollConnect to go on to the
        // handshake instead of reporting success as soon as the connection stands.
        m_handshakePending = true;
        return 0;
    }
    bool greeted = false;
    if (m_kind == SOCKET_WEBSOCKET) {
        SendWebSocketUpgrade();
        // Zero is failure, and 2 means that the greeting came along with the reply and is already
        // answered. Step 1 must then be skipped, since no second greeting will come.
        int32_t reply = ReadWebSocketResponse(g_NetHandshakeTimeoutMs, withHandshake);
        if (reply == 0) {
            DebugConsole->Output("Socket(%d): synchronous WebSocket handshake failed.\n", m_id);
            return -1;
        }
        DebugConsole->Output("Socket(%d): synchronous WebSocket handshake completed.\n", m_id);
        greeted = reply == 2;
    }
    if (!withHandshake) return 0;
    if (!greeted) {
        if (!AnswerGreeting(g_NetHandshakeTimeoutMs, nullptr, 0)) {
            DebugConsole->Output("Socket(%d): synchronous handshake step 1 failed.\n", m_id);
            Close();
            return -1;
        }
        DebugConsole->Output("Socket(%d): synchronous handshake step 1 completed.\n", m_id);
    }
    if (!CheckServerAnswer(g_NetHandshakeTimeoutMs)) {
        DebugConsole->Output("Socket(%d): synchronous handshake step 2 failed.\n", m_id);
        Close();
        return -1;
    }
    DebugConsole->Output("Socket(%d): synchronous handshake step 2 completed.\n", m_id);
    return 0;
}

// Peeks, so that bytes which are no refusal stay for the step that reads them properly. True means
// that the socket has been closed.
bool zbSocket::Refused(int32_t available)
{
    uint8_t head[NET_REFUSAL_SIZE];
    if (available < NET_REFUSAL_SIZE || Read(head, NET_REFUSAL_SIZE, true) != NET_REFUSAL_SIZE ||
        !IsRefusal(head, NET_REFUSAL_SIZE))
        return false;
    DebugConsole->Output("Socket(%d): Handshake refused, the server is full.\n", m_id);
    Close();
    return true;
}

// Counts what the host holds and what was read earlier but not yet used. Without the second part a
// step could wait for bytes that are already here.
int32_t zbSocket::BytesWaiting()
{
    return BytesAvailable() + int32_t(m_pendingFrame.size() - m_pendingFrameAt);
}

// `line` is a format string that has to take an int and two long long values, in the order id,
// start, now. The result lets a step close the socket and fail in one return.
int32_t zbSocket::Expire(const char* line, int64_t now)
{
    DebugConsole->Output(line, m_id, (long long)m_handshakeStart, (long long)now);
    Close();
    return HANDSHAKE_FAILED;
}

// Makes at most one transition per call and never waits. The order is the upgrade reply (WebSocket
// only), the greeting, then the confirmation. Each wait restarts m_handshakeStart, so at 50
// seconds each a WebSocket handshake may take up to 150 in all.
int32_t zbSocket::StepHandshake()
{
    const int64_t now = Clock_GetMicroseconds();
    // Without meaning in HANDSHAKE_START, where m_handshakeStart does not yet belong to this
    // attempt; that case sets it and does not look at timedOut.
    const bool timedOut = now - m_handshakeStart > ConnectTimeoutMicroseconds();
    switch (m_handshakeStep) {
    case HANDSHAKE_START:
        m_handshakeStart = now;
        if (m_kind == SOCKET_WEBSOCKET) {
            DebugConsole->Output("Starting WebSocket handshake for socket(%d) at t=%lld\n", m_id, (long long)now);
            SendWebSocketUpgrade();
            m_handshakeStep = HANDSHAKE_AWAITING_WEBSOCKET_REPLY;
            return HANDSHAKE_WAITING;
        }
        if (!m_withHandshake) return HANDSHAKE_DONE;
        DebugConsole->Output("Starting LMS handshake for socket(%d) at t=%lld\n", m_id, (long long)now);
        m_handshakeStep = HANDSHAKE_AWAITING_GREETING;
        return HANDSHAKE_WAITING;

    case HANDSHAKE_AWAITING_GREETING: {
        int32_t have = BytesWaiting();
        DebugConsole->Output("Socket(%d): Waiting for handshake step 1 (have %d, need %d)\n", m_id, have,
                             NET_GREETING_SIZE);
        // Once the whole greeting is there, AnswerGreeting can read it with a timeout of zero and
        // the frame is not held up.
        if (have < NET_GREETING_SIZE) {
            if (Refused(have)) return HANDSHAKE_FAILED;
            return timedOut ? Expire("Socket(%d): Handshake step 1 timed out (start=%lld, now=%lld).\n", now)
                            : HANDSHAKE_WAITING;
        }
        if (!AnswerGreeting(0, nullptr, 0)) {
            DebugConsole->Output("Socket(%d): Handshake step 1 failed (format mismatch).\n", m_id);
            Close();
            return HANDSHAKE_FAILED;
        }
        DebugConsole->Output("Socket(%d): Handshake step 1 completed.\n", m_id);
        m_handshakeStart = now;
        m_handshakeStep = HANDSHAKE_AWAITING_CONFIRMATION;
        return HANDSHAKE_WAITING;
    }

    case HANDSHAKE_AWAITING_CONFIRMATION: {
        int32_t have = BytesWaiting();
        DebugConsole->Output("Socket(%d): Waiting for handshake step 2 (have %d, need %d)\n", m_id, have,
                             NET_CONFIRMATION_SIZE);
        // No refusal is looked for here: a full server sends it in place of the greeting, and the
        // greeting has already been answered.
        if (have < NET_CONFIRMATION_SIZE) {
            return timedOut ? Expire("Socket(%d): Handshake step 2 timed out (start=%lld, now=%lld).\n", now)
                            : HANDSHAKE_WAITING;
        }
        if (!CheckServerAnswer(0)) {
            DebugConsole->Output("Socket(%d): Handshake step 2 failed (format mismatch).\n", m_id);
            Close();
            return HANDSHAKE_FAILED;
        }
        DebugConsole->Output("Socket(%d): Handshake completed.\n", m_id);
        return HANDSHAKE_DONE;
    }

    case HANDSHAKE_AWAITING_WEBSOCKET_REPLY: {
        int32_t have = BytesAvailable();
        DebugConsole->Output("Socket(%d): Waiting for websocket handshake (have %d, need %d)\n", m_id, have, 13);
        // A full server of the plain TCP kind sends its refusal to whoever connects, a WebSocket
        // client too, so this comes before anything is read as HTTP.
        if (Refused(have)) return HANDSHAKE_FAILED;
        // The reply's accept value is checked, so the whole of its head must be there.
        if (have < 13 || !WebSocketReplyArrived()) {
            return timedOut ? Expire("Socket(%d): WebSocket handshake expired (start=%lld, now=%lld).\n", now)
                            : HANDSHAKE_WAITING;
        }
        int32_t reply = ReadWebSocketResponse(0, m_withHandshake);
        if (reply == 0) return HANDSHAKE_FAILED;
        DebugConsole->Output("Socket(%d): WebSocket handshake completed.\n", m_id);
        if (!m_withHandshake) return HANDSHAKE_DONE;
        m_handshakeStart = now;
        // The greeting was read and answered together with the upgrade reply, so its step is
        // passed over.
        if (reply == 2) {
            DebugConsole->Output("Socket(%d): Handshake step 1 completed (was after WS handshake).\n", m_id);
            m_handshakeStep = HANDSHAKE_AWAITING_CONFIRMATION;
        } else {
            m_handshakeStep = HANDSHAKE_AWAITING_GREETING;
        }
        return HANDSHAKE_WAITING;
    }
    }
    // Reached only with a step that none of the cases handles.
    return HANDSHAKE_FAILED;
}

// Reads the greeting itself when `bytes` is null; otherwise the caller has it already and passes
// it in. Size and content must match exactly. On false the socket is left open for the caller to
// close.
bool zbSocket::AnswerGreeting(int32_t timeoutMs, const uint8_t* bytes, int32_t count)
{
    if (!bytes) count = ReadSync(timeoutMs, NET_GREETING_SIZE, &bytes);
    if (IsRefusal(bytes, count)) {
        DebugConsole->Output("Socket(%d): Handshake refused, the server is full.\n", m_id);
        return false;
    }
    if (count != NET_GREETING_SIZE || std::memcmp(bytes, NET_GREETING, NET_GREETING_SIZE) != 0) return false;
    uint8_t answer[NET_ANSWER_SIZE];
    // Two magic words, the answer's own size and a zero. The server's CheckAnswer compares the
    // first three and ignores the fourth.
    Net_WriteWord(answer, NET_CLIENT_MAGIC_1);
    Net_WriteWord(answer + 4, NET_CLIENT_MAGIC_2);
    Net_WriteWord(answer + 8, uint32_t(NET_ANSWER_SIZE));
    Net_WriteWord(answer + 12, 0);
    // After the upgrade the peer reads nothing but frames, so the same bytes have to travel as a
    // payload.
    if (m_kind == SOCKET_WEBSOCKET) SendWebSocketFrame(answer, NET_ANSWER_SIZE, false);
    else Write(answer, NET_ANSWER_SIZE);
    return true;
}

bool zbSocket::CheckServerAnswer(int32_t timeoutMs)
{
    const uint8_t* bytes = nullptr;
    int32_t count = ReadSync(timeoutMs, NET_CONFIRMATION_SIZE, &bytes);
    // The count is tested first, so words are not read from beyond a short read.
    return count == NET_CONFIRMATION_SIZE && Net_ReadWord(bytes) == NET_SERVER_MAGIC_1 &&
           Net_ReadWord(bytes + 4) == NET_SERVER_MAGIC_2 && Net_ReadWord(bytes + 8) == uint32_t(NET_CONFIRMATION_SIZE);
}

// *out usually points into m_receive and is good only until the next read. A timeout of zero makes
// one pass and returns what is there; zero is also the result when time runs out.
int32_t zbSocket::ReadSync(int32_t timeoutMs, int32_t count, const uint8_t** out)
{
    // While the upgrade reply is awaited the incoming bytes are HTTP text, not frames.
    const bool frames = m_kind == SOCKET_WEBSOCKET && m_handshakeStep != HANDSHAKE_AWAITING_WEBSOCKET_REPLY;
    const int64_t start = Clock_GetMicroseconds();
    for (;;) {
        // The limit leaves room for the frame header: a payload of 12 bytes asks for 14, one of
        // 126 for 130. Frames from a server carry no mask key, so none is counted.
        int32_t got = ReadAvailable(frames ? count + FrameOverhead(count) : count);
        *out = m_receive.data();
        // Even with nothing new: an earlier read may have left a whole frame.
        if (frames) {
            const uint8_t* cursor = m_receive.data();
            int32_t length = 0;
            got = NextWebSocketMessage(&cursor, m_receive.data() + got, out, &length) ? length : 0;
        }
        // An event handler of the polled servers may have destroyed this socket.
        if (got > 0 || timeoutMs <= 0 || m_handle == Host::NET_NO_HANDLE) return got;
        // The server may be in this same program. It could not answer while this loop holds the
        // thread, and the wait would only time out.
        Network_PollServers();
        if (Clock_GetMicroseconds() - start > int64_t(timeoutMs) * 1000) {
            DebugConsole->Output("Socket(%d): Synchronous read timed out.\n", m_id);
            return 0;
        }
        Host::System_SleepMilliseconds(1);
    }
}
