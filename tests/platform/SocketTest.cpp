// TCP client sockets against a loopback server: name lookup, connecting, bounded reads.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/Socket.h"
#include "support/LoopbackServer.h"
#include "support/TestSupport.h"

namespace {

using testsupport::LoopbackServer;
// The first octet sits in the highest byte: 0x7F is 127 and the last byte is 1, which gives
// 127.0.0.1.
constexpr uint32_t kLoopback = 0x7F000001;

TEST(SocketTest, LookupAnswersDottedAddressesItselfAndNeverResolvesTheInvalidDomain) {
    EXPECT_EQ(HostIps("127.0.0.1"), std::vector<uint32_t>{kLoopback});
    // 16777216 is 2^24, the weight of the first octet, so a reversed byte order would fail here.
    EXPECT_EQ(HostIps("10.0.0.1"), std::vector<uint32_t>{10u * 16777216u + 1u});
    EXPECT_EQ(IpToString(kLoopback), "127.0.0.1");
    for (const char* name : {"", "newsletter.example.invalid", "INVALID", "a.b.Invalid."})
        EXPECT_TRUE(HostIps(name).empty()) << name;

    // The lookup beside the caller: answered at once where no lookup is needed, else later.
    THostLookup lookup;
    lookup.Start("server.invalid");
    ASSERT_TRUE(lookup.Done());
    EXPECT_TRUE(lookup.Result().empty());
    // The same object is started again, so the empty result of the lookup before must give way to
    // the new address.
    lookup.Start("127.0.0.1");
    ASSERT_TRUE(lookup.Done());
    EXPECT_EQ(lookup.Result(), std::vector<uint32_t>{kLoopback});
    // Only the finish is checked, since the addresses localhost resolves to depend on the machine.
    lookup.Start("localhost");
    EXPECT_TRUE(testsupport::WaitUntil([&] { return lookup.Done(); }, std::chrono::seconds(10)));
}

TEST(SocketTest, ConnectsWritesAndReadsUntilThePeerCloses) {
    LoopbackServer server("HTTP/1.0 200 OK\r\n\r\nhi");
    TSocketPtr s = CreateTCPSocket();
    ASSERT_TRUE(s->Connect(kLoopback, server.port(), 2000)) << s->LastError();
    const std::string request = "GET / HTTP/1.0\r\n\r\n";
    EXPECT_EQ(s->Write(request.data(), request.size(), 1000), static_cast<int>(request.size()));
    std::string reply;
    char buf[64];
    // TCP is a byte stream, so the reply may come in several pieces and is gathered until a read
    // gives no bytes. A timeout ends the loop too, but fails the check for kClosed.
    for (;;) {
        const int n = s->Read(buf, sizeof buf, 2000);
        if (n <= 0) {
            EXPECT_EQ(n, TSocket::kClosed);
            break;
        }
        reply.append(buf, static_cast<size_t>(n));
    }
    EXPECT_EQ(reply, "HTTP/1.0 200 OK\r\n\r\nhi");
    // Asserted, not just expected: without a recorded request, the index below would reach into an
    // empty list.
    ASSERT_TRUE(server.WaitForRequests(1));
    EXPECT_EQ(server.Requests()[0], request);
}

TEST(SocketTest, RefusesAddressZeroAndBadPortsAndReportsARefusedConnection) {
    TSocketPtr s = CreateTCPSocket();
    EXPECT_FALSE(s->StartConnect(0, 80));  // never "this machine"
    EXPECT_FALSE(s->IsOpen());
    EXPECT_FALSE(s->StartConnect(kLoopback, 0));
    // Above 65535, the highest port; cut to 16 bits it would pass as port 4464.
    EXPECT_FALSE(s->StartConnect(kLoopback, 70000));

    int freePort = 0;
    {
        // The server lives only in this block, to obtain a port that was just given up.
        LoopbackServer gone("");
        freePort = gone.port();
    }  // nothing listens there any more
    EXPECT_FALSE(s->Connect(kLoopback, freePort, 2000));
    EXPECT_FALSE(s->LastError().empty());
}

TEST(SocketTest, AReadFromASilentPeerReturnsAfterItsWait) {
    LoopbackServer server("", LoopbackServer::Stall);
    TSocketPtr s = CreateTCPSocket();
    ASSERT_TRUE(s->Connect(kLoopback, server.port(), 2000));
    const std::string request = "X\r\n\r\n";
    s->Write(request.data(), request.size(), 1000);
    char buf[16];
    // Started after the write, so that only the read is timed.
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(s->Read(buf, sizeof buf, 100), TSocket::kTimedOut);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    // The cast drops fractions of a millisecond, so the lower bound stays a little under the 100
    // asked for.
    EXPECT_GE(ms, 90);
    EXPECT_LT(ms, testsupport::Scaled(std::chrono::milliseconds(2000)).count());
    // A timed-out read is not a closed connection: the socket stays usable.
    EXPECT_TRUE(s->IsConnected());
}

}  // namespace
