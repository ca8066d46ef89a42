// The asynchronous-event pump: once per frame on the main thread, finished requests
// hand their result maps to the instances' asynchronous events through `async_load`.
#pragma once

#include <cstdint>

// The map of the asynchronous event being dispatched (`async_load`); -1 outside one.
extern int32_t g_AsyncLoadMapId;
// The map that accompanies the event being dispatched (`event_data`); -1 before any.
extern int32_t g_EventDataMapId;

// Walks the request list under "HttpMutex" and "DsMutex": progress events for requests
// that are receiving, and one final event for each finished one, which then leaves the
// list. Requests made during the walk wait for the next frame.
void Async_PumpEvents();
// Runs "other" event `subtype` on every instance that has it, for the asynchronous
// subtypes; any other subtype does nothing.
void Async_RaiseEvent(int32_t subtype);
