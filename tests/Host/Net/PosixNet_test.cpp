// The Posix sockets back end: look-ups of IPv4 addresses only, Winsock's error numbers,
// sends to a peer that has gone, and poll's report of a connect that failed.
#include "Host/Net/Posix/PosixNet.h"

#include <gtest/gtest.h>

namespace posix_net_test {

using namespace Host;

// Runs the socket back end against real loopback sockets: address look-up and parsing, a send
// after the peer has reset the connection, and a connect that is refused. The connection tests
// bind to port 0 so that the system picks a free port, then read the number back with LocalName
// before the client connects. Errors are read through LastError, except the outcome of a pending
// connect, which PendingError hands over.
NetAddress Loopback(uint16_t port)
{
    NetAddress address;
    address.ip[0] = 127;
    address.ip[3] = 1;
    address.port = port;
    return address;
}

TEST(PosixNet, NamesResolveToTheirIPv4AddressOnly)
{
    ISocketApi* net = PosixNet_Get();
    NetAddress address;
    // The hosts file names localhost for ::1 too; only its IPv4 address may come back.
    ASSERT_EQ(net->Resolve("localhost", &address), 0);
    EXPECT_EQ((std::vector<int>{address.ip[0], address.ip[1], address.ip[2], address.ip[3]}),
              (std::vector<int>{127, 0, 0, 1}));
    EXPECT_TRUE(net->ParseDotted("10.1.2.3", &address));
    EXPECT_EQ(address.ip[3], 3);
    EXPECT_FALSE(net->ParseDotted("10.1.2", &address));
    EXPECT_FALSE(net->ParseDotted("::1", &address));
}

TEST(PosixNet, ASendToAPeerThatHasGoneFailsWithoutEndingTheProcess)
{
    ISocketApi* net = PosixNet_Get();
    NetHandle listener = net->Open(NetProtocol::Tcp);
    ASSERT_EQ(net->Bind(listener, Loopback(0)), 0);
    ASSERT_EQ(net->Listen(listener, 1), 0);
    NetAddress local;
    net->LocalName(listener, &local);
    NetHandle client = net->Open(NetProtocol::Tcp);
    ASSERT_EQ(net->Connect(client, local), 0);
    NetHandle accepted = net->Accept(listener, nullptr);
    ASSERT_NE(accepted, NET_NO_HANDLE);
    // Lingering for zero seconds makes the close drop the connection with a reset instead of an
    // orderly end, which the error expected below depends on.
    net->SetLinger(accepted, true, 0);
    net->Close(accepted);

    const char bytes[] = "x";
    int32_t result = 0;
    // A send can still succeed before the reset is noticed, so it is repeated until one fails, 16
    // times at most.
    for (int i = 0; i < 16 && result >= 0; i++) result = net->Send(client, bytes, 1);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(net->LastError(), NET_WSAECONNRESET);
    net->Close(client);
    net->Close(listener);
}

TEST(PosixNet, ANonBlockingConnectToAClosedPortIsReportedWithItsError)
{
    ISocketApi* net = PosixNet_Get();
    NetHandle closed = net->Open(NetProtocol::Tcp);
    // Bound but never listening: the port stays reserved for this socket, yet connects to it are
    // refused.
    ASSERT_EQ(net->Bind(closed, Loopback(0)), 0);
    NetAddress port;
    net->LocalName(closed, &port);

    NetHandle client = net->Open(NetProtocol::Tcp);
    net->SetBlocking(client, false);
    if (net->Connect(client, port) < 0) {
        // The refusal may arrive at once or only after the call has returned; both are accepted.
        EXPECT_TRUE(net->LastError() == NET_WSAEWOULDBLOCK || net->LastError() == NET_WSAECONNREFUSED);
    }
    NetPollItem item;
    item.handle = client;
    item.wantWrite = true;
    ASSERT_EQ(net->Poll(&item, 1, 1000), 1);
    EXPECT_TRUE(item.writable);
    int32_t error = 0;
    ASSERT_EQ(net->PendingError(client, &error), 0);
    EXPECT_EQ(error, NET_WSAECONNREFUSED);
    EXPECT_EQ(net->Close(NET_NO_HANDLE), -1);
    EXPECT_EQ(net->LastError(), NET_WSAENOTSOCK);
    net->Close(client);
    net->Close(closed);
}

} // namespace posix_net_test
