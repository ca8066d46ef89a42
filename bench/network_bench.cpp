// The frame's network update over idle sockets: a thousand against ten, timed in turns
// within one run (SameRun.h). Each socket of the table is connected over 127.0.0.1 to a
// listener of the benchmark's own and has nothing to read; for the ten, the other 990
// entries are set aside for the turn. The work grows linearly: the ratio is about 100.
#include "Files/Networking/Network.h"
#include "Files/Networking/zbSocket.h"
#include "Host/Net/Net.h"
#include "SameRun.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
constexpr int kSockets = 1000;
constexpr int kFew = 10;

class IdleSockets {
public:
    IdleSockets() : net(Host::Net_Get())
    {
        listener = net->Open(Host::NetProtocol::Tcp);
        Host::NetAddress local;
        local.ip[0] = 127;
        local.ip[3] = 1;
        net->Bind(listener, local);
        net->Listen(listener, 64);
        net->LocalName(listener, &local);
        for (int i = 0; i < kSockets; i++) {
            int32_t id = Socket_AllocSlot();
            auto* socket = new zbSocket(SOCKET_TCP);
            socket->m_id = id;
            socket->AllocReceiveBuffer(NET_SOCKET_RECEIVE_SIZE);
            Socket_Entry(id)->socket = socket;
            socket->Connect("127.0.0.1", local.port);
            accepted.push_back(net->Accept(listener, nullptr));
        }
    }
    ~IdleSockets()
    {
        Network_Shutdown();
        for (Host::NetHandle handle : accepted) net->Close(handle);
        net->Close(listener);
    }
    IdleSockets(const IdleSockets&) = delete;
    IdleSockets& operator=(const IdleSockets&) = delete;

    // Leaves the first ten entries in the table.
    void SetAside()
    {
        parked.clear();
        for (int id = kFew; id < kSockets; id++) {
            parked.push_back(*Socket_Entry(id));
            *Socket_Entry(id) = SocketEntry();
        }
    }
    void PutBack()
    {
        for (int id = kFew; id < kSockets; id++) {
            SocketEntry& entry = parked[size_t(id - kFew)];
            *Socket_Entry(Socket_AllocSlot()) = entry;
        }
    }

private:
    Host::ISocketApi* net;
    Host::NetHandle listener;
    std::vector<Host::NetHandle> accepted;
    std::vector<SocketEntry> parked;
};

void Updates(int count)
{
    for (int i = 0; i < count; i++) Network_Update();
}

void BM_NetworkUpdateIdleSocketsRatio(benchmark::State& state)
{
    constexpr int kRounds = 30;
    constexpr int kUpdates = 20;
    IdleSockets sockets;
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(
            kRounds, [&] { Updates(kUpdates); },
            [&] {
                sockets.SetAside();
                Updates(kUpdates * 10);
                sockets.PutBack();
            });
        state.SetIterationTime(fastest.first / kUpdates * 1e-9);
    }
    state.counters["thousand_us"] = fastest.first / kUpdates * 1e-3;
    state.counters["ten_us"] = fastest.second / (kUpdates * 10) * 1e-3;
    state.counters["ratio"] = (fastest.first / kUpdates) / (fastest.second / (kUpdates * 10));
}
} // namespace

BENCHMARK(BM_NetworkUpdateIdleSocketsRatio)->UseManualTime()->Iterations(1);
