// The link's handler forms over the library's handler base: a call result takes the one
// result of the call it was set for and hands it to a member function of its owner; a
// callback takes every result of its kind from its construction to its destruction.
// Both register through the library's entry points, and unregister before they go.
#pragma once

#include "Files/Steam/Steam.h"

template <class Owner, class Result>
class CCallResult final : public Host::CCallbackBase {
public:
    using Handler = void (Owner::*)(Result* result, bool ioFailure);

    CCallResult() : CCallbackBase(Result::kKind) {}
    ~CCallResult() { Cancel(); }

    // Waits for the call's result (a call of 0 brings none), instead of any other.
    void Set(Host::SteamApiCall call, Owner* owner, Handler handler)
    {
        Cancel();
        m_owner = owner;
        m_handler = handler;
        m_call = call;
        if (m_call) g_SteamState.SteamAPI_RegisterCallResult(this, m_call);
    }
    void Cancel()
    {
        if (m_call && g_SteamState.SteamAPI_UnregisterCallResult) g_SteamState.SteamAPI_UnregisterCallResult(this, m_call);
        m_call = 0;
    }
    bool Pending() const { return m_call != 0; }

private:
    void Run(void* result, bool ioFailure, Host::SteamApiCall call) override
    {
        if (call != m_call) return;
        // The library has let go of it: the handler may set it again or free it.
        m_call = 0;
        (m_owner->*m_handler)(static_cast<Result*>(result), ioFailure);
    }
    void Run(void* result) override
    {
        m_call = 0;
        (m_owner->*m_handler)(static_cast<Result*>(result), false);
    }
    int32_t GetResultSize() override { return int32_t(sizeof(Result)); }

    Owner* m_owner = nullptr;
    Handler m_handler = nullptr;
    Host::SteamApiCall m_call = 0;
};

template <class Owner, class Result>
class CCallback final : public Host::CCallbackBase {
public:
    using Handler = void (Owner::*)(Result* result);

    CCallback(Owner* owner, Handler handler) : CCallbackBase(Result::kKind), m_owner(owner), m_handler(handler)
    {
        g_SteamState.SteamAPI_RegisterCallback(this, Result::kKind);
    }
    ~CCallback()
    {
        if (g_SteamState.SteamAPI_UnregisterCallback) g_SteamState.SteamAPI_UnregisterCallback(this);
    }

private:
    void Run(void* result, bool, Host::SteamApiCall) override { (m_owner->*m_handler)(static_cast<Result*>(result)); }
    void Run(void* result) override { (m_owner->*m_handler)(static_cast<Result*>(result)); }
    int32_t GetResultSize() override { return int32_t(sizeof(Result)); }

    Owner* m_owner;
    Handler m_handler;
};

// Waits for a request's result. A call of 0 brings none: it is answered at once as an IO
// failure, so that no request stays open for ever.
template <class Owner, class Result>
void Steam_AwaitResult(CCallResult<Owner, Result>& callResult, Host::SteamApiCall call, Owner* owner,
                       void (Owner::*handler)(Result* result, bool ioFailure))
{
    if (call) {
        callResult.Set(call, owner, handler);
        return;
    }
    Result none{};
    (owner->*handler)(&none, true);
}
