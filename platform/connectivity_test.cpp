/*
 * Checks the rules of ConnectivityFromSnapshot on hand-built snapshots, without touching the
 * kernel. A table of cases drives one test: it builds a fully connected snapshot, lets the case
 * alter it and compares the resulting value. The alterations address entries by position, so they
 * depend on the order in which Connected fills its lists.
 */
#include "platform/connectivity.h"

#include <gtest/gtest.h>
#include <linux/if_addr.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>

namespace platform {
namespace {

constexpr unsigned kUp = IFF_UP | IFF_RUNNING;
constexpr int kEth = 2;
constexpr int kWlan = 3;

// Meets every condition on the route itself; whether it counts then depends on the links and
// addresses of the interfaces in `out`.
NetRoute DefaultRoute(int family, std::vector<int> out) {
    NetRoute route;
    route.family = family;
    route.table = RT_TABLE_MAIN;
    route.type = RTN_UNICAST;
    route.dstLen = 0;
    route.outIndexes = std::move(out);
    return route;
}

// The flags keep their default of 0, so the address is neither tentative nor failed.
NetAddress GlobalAddress(int family, int index) {
    NetAddress address;
    address.family = family;
    address.index = index;
    address.scope = RT_SCOPE_UNIVERSE;
    return address;
}

// Both families fully connected through kEth; each case breaks one thing.
NetSnapshot Connected() {
    // The cases rely on these positions: links[1] is kEth, addresses[0] and routes[0] are IPv4,
    // addresses[1] and routes[1] are IPv6. kWlan is up but has no address, so a route through it
    // does not count until a case adds one.
    NetSnapshot s;
    s.links = {{1, IFF_UP | IFF_RUNNING | IFF_LOOPBACK}, {kEth, kUp}, {kWlan, kUp}};
    s.addresses = {GlobalAddress(AF_INET, kEth), GlobalAddress(AF_INET6, kEth)};
    s.routes = {DefaultRoute(AF_INET, {kEth}), DefaultRoute(AF_INET6, {kEth})};
    return s;
}

// `change` is a plain function pointer, so the lambdas in the table cannot capture anything.
struct Case {
    const char* name;
    void (*change)(NetSnapshot&);
    uint32_t expected;
};

const Case kCases[] = {
    {"both families", [](NetSnapshot&) {}, kConnectivityIpv4Internet | kConnectivityIpv6Internet},
    {"no routes", [](NetSnapshot& s) { s.routes.clear(); }, 0},
    {"IPv4 only", [](NetSnapshot& s) { s.routes.pop_back(); }, kConnectivityIpv4Internet},
    {"IPv6 only", [](NetSnapshot& s) { s.routes.erase(s.routes.begin()); }, kConnectivityIpv6Internet},
    {"link administratively down", [](NetSnapshot& s) { s.links[1].flags = IFF_RUNNING; }, 0},
    {"link up without carrier", [](NetSnapshot& s) { s.links[1].flags = IFF_UP; }, 0},
    {"route through an unknown link", [](NetSnapshot& s) { s.links.erase(s.links.begin() + 1); }, 0},
    {"route without an output interface",
     [](NetSnapshot& s) {
         // The route still matches as a default route, but there is no next hop to test, so its
         // bit stays unset.
         for (auto& r : s.routes)
             r.outIndexes.clear();
     },
     0},
    {"only link-scope addresses",
     [](NetSnapshot& s) {
         for (auto& a : s.addresses)
             a.scope = RT_SCOPE_LINK;
     },
     0},
    {"only host-scope addresses",
     [](NetSnapshot& s) {
         for (auto& a : s.addresses)
             a.scope = RT_SCOPE_HOST;
     },
     0},
    {"IPv6 address still tentative", [](NetSnapshot& s) { s.addresses[1].flags = IFA_F_TENTATIVE; },
     kConnectivityIpv4Internet},
    {"IPv6 address failed duplicate detection",
     [](NetSnapshot& s) { s.addresses[1].flags = IFA_F_DADFAILED; }, kConnectivityIpv4Internet},
    {"deprecated IPv6 address still counts", [](NetSnapshot& s) { s.addresses[1].flags = IFA_F_DEPRECATED; },
     kConnectivityIpv4Internet | kConnectivityIpv6Internet},
    {"address of the other family only", [](NetSnapshot& s) { s.addresses.pop_back(); },
     kConnectivityIpv4Internet},
    {"address on another interface than the route",
     [](NetSnapshot& s) {
         // Both interfaces are up here; the cases fail purely because the routes leave through
         // kEth while the addresses sit on kWlan.
         for (auto& a : s.addresses)
             a.index = kWlan;
     },
     0},
    {"default route in another table",
     [](NetSnapshot& s) {
         for (auto& r : s.routes)
             r.table = 100;
     },
     0},
    {"default route in the local table",
     [](NetSnapshot& s) {
         for (auto& r : s.routes)
             r.table = RT_TABLE_LOCAL;
     },
     0},
    {"prefix route, not a default route",
     [](NetSnapshot& s) {
         for (auto& r : s.routes)
             r.dstLen = 24;
     },
     0},
    {"unreachable default route",
     [](NetSnapshot& s) {
         for (auto& r : s.routes)
             r.type = RTN_UNREACHABLE;
     },
     0},
    {"blackhole default route",
     [](NetSnapshot& s) {
         for (auto& r : s.routes)
             r.type = RTN_BLACKHOLE;
     },
     0},
    {"multipath with one usable next hop",
     [](NetSnapshot& s) {
         // kEth is down, so the first next hop fails and the second, kWlan, sets 0x40. Replacing
         // the list also removes the IPv6 route, hence no 0x400.
         s.links[1].flags = 0;
         s.addresses.push_back(GlobalAddress(AF_INET, kWlan));
         s.routes = {DefaultRoute(AF_INET, {kEth, kWlan})};
     },
     kConnectivityIpv4Internet},
    {"a usable route beside an unusable one",
     [](NetSnapshot& s) {
         // The original routes through kEth come first and fail; the added one must still set the
         // IPv4 bit. IPv6 has no route through kWlan and drops out.
         s.routes.push_back(DefaultRoute(AF_INET, {kWlan}));
         s.addresses.push_back(GlobalAddress(AF_INET, kWlan));
         s.links[1].flags = 0;
     },
     kConnectivityIpv4Internet},
};

TEST(ConnectivityFromSnapshotTest, Rules) {
    for (const Case& c : kCases) {
        NetSnapshot snapshot = Connected();
        c.change(snapshot);
        // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the name
        // tells which one failed.
        EXPECT_EQ(ConnectivityFromSnapshot(snapshot), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace platform
