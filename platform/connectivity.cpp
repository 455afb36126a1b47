/*
 * Watches the kernel's routing state over rtnetlink and boils it down to the bits of
 * kConnectivityIpv4Internet and kConnectivityIpv6Internet. A reading dumps links, addresses and
 * routes into a NetSnapshot, and ConnectivityFromSnapshot then computes the value from that
 * snapshot alone, without system calls. RtnetlinkSource takes the first reading on the thread that
 * calls Start; after that its own thread waits for change events, reads everything again and calls
 * the callback if the value differs. Events serve purely as wake-ups: their content is thrown
 * away, so lost or repeated events do no harm. The order subscribe, read, start the thread must be
 * kept, as must drain before read in the thread.
 */
#include "platform/connectivity.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

namespace {

// Large enough for one kernel dump datagram (the kernel fills at most 32 KiB per read).
constexpr size_t kReceiveBufferBytes = 64 * 1024;
// Route floods (a full routing table arriving) should not overrun the event socket.
constexpr int kEventSocketBufferBytes = 1024 * 1024;
// A dump that the kernel reports as interrupted by a concurrent change is taken again this many times.
constexpr int kDumpAttempts = 5;
// After a failed reading the value is read again this much later, so a change is not lost until the next
// event.
constexpr int kRetryAfterFailedReadingMs = 1000;
// A kernel dump answers at once; the timeout only bounds how long Stop can be kept waiting.
constexpr int kDumpReceiveTimeoutSeconds = 5;

// Both flags are required: IFF_UP is the administrative state, IFF_RUNNING the operational one, so
// an enabled interface with its cable out does not pass.
constexpr unsigned kLinkUsableFlags = IFF_UP | IFF_RUNNING;
// A tentative address is still in duplicate detection and a failed one lost it, so neither can
// carry traffic. IFA_F_DEPRECATED is left out on purpose of the mask: such an address still
// counts.
constexpr uint32_t kAddressUnusableFlags = IFA_F_TENTATIVE | IFA_F_DADFAILED;

// Sole owner of a descriptor, closed on destruction or replacement; -1 stands for none. Ownership
// moves by assignment, which is how Start hands its local descriptors to the members.
class Fd {
  public:
    explicit Fd(int fd = -1) : mFd(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&& other) noexcept {
        Reset();
        mFd = other.mFd;
        other.mFd = -1;
        return *this;
    }
    int Get() const { return mFd; }
    bool Valid() const { return mFd >= 0; }
    void Reset() {
        if (mFd >= 0) {
            close(mFd);
        }
        mFd = -1;
    }

  private:
    int mFd;
};

// kInterrupted means the dump was complete but may mix old and new state, so it is worth
// repeating; kFailed ends the whole reading.
enum class DumpResult { kOk, kInterrupted, kFailed };

// Sends header and body as one block. The length comes from NLMSG_LENGTH rather than
// sizeof(request), so padding at the end of the struct is not counted: an 8-byte ifaddrmsg after
// the 16-byte header gives 24. A short send counts as failure, and a signal just repeats the call.
template <typename Body>
bool SendDumpRequest(int fd, uint16_t type, uint32_t seq, const Body& body) {
    struct {
        nlmsghdr header;
        Body body;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(Body));
    request.header.nlmsg_type = type;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = seq;
    request.body = body;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    for (;;) {
        ssize_t sent = sendto(fd, &request, request.header.nlmsg_len, 0, reinterpret_cast<sockaddr*>(&kernel),
                              sizeof(kernel));
        if (sent >= 0) {
            return static_cast<size_t>(sent) == request.header.nlmsg_len;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

// Reads datagrams until the NLMSG_DONE that closes the dump numbered `seq`, handing the messages
// before it to onMessage. One datagram can hold many messages and a dump can span many datagrams,
// hence the two loops. By the time a failure shows, onMessage may already have run, so the caller
// must discard what it collected.
template <typename OnMessage>
DumpResult ReceiveDump(int fd, uint32_t seq, std::vector<char>& buffer, OnMessage&& onMessage) {
    bool interrupted = false;
    for (;;) {
        sockaddr_nl from{};
        iovec iov{buffer.data(), buffer.size()};
        msghdr msg{};
        msg.msg_name = &from;
        msg.msg_namelen = sizeof(from);
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        // When the receive timeout set in ReadConnectivity expires, this returns -1 with an errno
        // other than EINTR and the dump ends as kFailed.
        ssize_t received = recvmsg(fd, &msg, 0);
        if (received < 0) {
            if (errno == EINTR) {
                continue;
            }
            return DumpResult::kFailed;
        }
        // The cut-off part of a datagram is gone for good, and a snapshot lacking some entries
        // would look like a real loss of connectivity.
        if ((msg.msg_flags & MSG_TRUNC) != 0) {
            return DumpResult::kFailed;
        }
        if (from.nl_pid != 0) {
            continue;  // only the kernel answers dumps
        }
        auto remaining = static_cast<unsigned>(received);
        for (auto* header = reinterpret_cast<nlmsghdr*>(buffer.data()); NLMSG_OK(header, remaining);
             header = NLMSG_NEXT(header, remaining)) {
            if (header->nlmsg_seq != seq) {
                continue;
            }
            // Remembered rather than returned at once: reading on to NLMSG_DONE empties the socket
            // of this dump before the next request goes out on it.
            if ((header->nlmsg_flags & NLM_F_DUMP_INTR) != 0) {
                interrupted = true;
            }
            if (header->nlmsg_type == NLMSG_DONE) {
                // NLMSG_DONE may carry a negative errno in its payload. Without a payload the
                // error stays 0 and the dump counts as complete.
                int error = 0;
                if (header->nlmsg_len >= NLMSG_LENGTH(sizeof(error))) {
                    std::memcpy(&error, NLMSG_DATA(header), sizeof(error));
                }
                if (error < 0) {
                    return DumpResult::kFailed;
                }
                return interrupted ? DumpResult::kInterrupted : DumpResult::kOk;
            }
            if (header->nlmsg_type == NLMSG_ERROR) {
                return DumpResult::kFailed;
            }
            onMessage(*header);
        }
    }
}

void ParseLink(const nlmsghdr& header, NetSnapshot& snapshot) {
    if (header.nlmsg_type != RTM_NEWLINK || header.nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg))) {
        return;
    }
    ifinfomsg info;
    std::memcpy(&info, NLMSG_DATA(&header), sizeof(info));
    snapshot.links.push_back({info.ifi_index, info.ifi_flags});
}

void ParseAddress(const nlmsghdr& header, NetSnapshot& snapshot) {
    if (header.nlmsg_type != RTM_NEWADDR || header.nlmsg_len < NLMSG_LENGTH(sizeof(ifaddrmsg))) {
        return;
    }
    auto* info = static_cast<const ifaddrmsg*>(NLMSG_DATA(&header));
    NetAddress address;
    address.family = info->ifa_family;
    address.index = static_cast<int>(info->ifa_index);
    address.scope = info->ifa_scope;
    address.flags = info->ifa_flags;
    // Bytes left for attributes after the fixed part: a message of 72 bytes less NLMSG_LENGTH(8) =
    // 24 leaves 48. RTA_NEXT reduces this as the loop advances.
    unsigned length = header.nlmsg_len - NLMSG_LENGTH(sizeof(ifaddrmsg));
    for (auto* attr = IFA_RTA(info); RTA_OK(attr, length); attr = RTA_NEXT(attr, length)) {
        // The header holds only the low 8 flag bits; the attribute holds all of them.
        if (attr->rta_type == IFA_FLAGS && RTA_PAYLOAD(attr) >= sizeof(uint32_t)) {
            std::memcpy(&address.flags, RTA_DATA(attr), sizeof(uint32_t));
        }
    }
    snapshot.addresses.push_back(address);
}

// Adds the interface of each next hop in an RTA_MULTIPATH attribute, which is a packed list of
// variable-length rtnexthop records.
void ParseNextHops(const rtattr* attr, NetRoute& route) {
    auto length = static_cast<int>(RTA_PAYLOAD(attr));
    // The length must shrink before `hop` moves, since both steps use the current record's
    // rtnh_len; swapped, the next record's size would be subtracted.
    for (auto* hop = static_cast<const rtnexthop*>(RTA_DATA(attr)); RTNH_OK(hop, length);
         length -= static_cast<int>(RTNH_ALIGN(hop->rtnh_len)), hop = RTNH_NEXT(hop)) {
        route.outIndexes.push_back(hop->rtnh_ifindex);
    }
}

// Turns one route message into a NetRoute. A route with neither RTA_OIF nor RTA_MULTIPATH is
// stored with empty outIndexes and so never contributes a bit.
void ParseRoute(const nlmsghdr& header, NetSnapshot& snapshot) {
    if (header.nlmsg_type != RTM_NEWROUTE || header.nlmsg_len < NLMSG_LENGTH(sizeof(rtmsg))) {
        return;
    }
    auto* info = static_cast<const rtmsg*>(NLMSG_DATA(&header));
    NetRoute route;
    route.family = info->rtm_family;
    route.table = info->rtm_table;
    route.type = info->rtm_type;
    route.dstLen = info->rtm_dst_len;
    unsigned length = header.nlmsg_len - NLMSG_LENGTH(sizeof(rtmsg));
    for (auto* attr = RTM_RTA(info); RTA_OK(attr, length); attr = RTA_NEXT(attr, length)) {
        // The header's table field is a single byte, so an id such as 1000 fits just in this
        // attribute, which overrides the header's value.
        if (attr->rta_type == RTA_TABLE && RTA_PAYLOAD(attr) >= sizeof(uint32_t)) {
            std::memcpy(&route.table, RTA_DATA(attr), sizeof(uint32_t));
        } else if (attr->rta_type == RTA_OIF && RTA_PAYLOAD(attr) >= sizeof(int)) {
            int index;
            std::memcpy(&index, RTA_DATA(attr), sizeof(index));
            route.outIndexes.push_back(index);
        } else if (attr->rta_type == RTA_MULTIPATH) {
            ParseNextHops(attr, route);
        }
    }
    snapshot.routes.push_back(std::move(route));
}

// Fills the snapshot with four dumps in turn, stopping at the first that is not kOk; the snapshot
// is then partial and must not be evaluated. `seq` grows with every request and lives in the
// caller, so a repeated attempt never reuses a number: if the address dump (2) is interrupted, the
// next attempt starts at 3.
DumpResult DumpOnce(int fd, uint32_t& seq, std::vector<char>& buffer, NetSnapshot& snapshot) {
    ifinfomsg link{};
    link.ifi_family = AF_UNSPEC;
    if (!SendDumpRequest(fd, RTM_GETLINK, ++seq, link)) {
        return DumpResult::kFailed;
    }
    DumpResult result = ReceiveDump(fd, seq, buffer, [&](const nlmsghdr& h) { ParseLink(h, snapshot); });
    if (result != DumpResult::kOk) {
        return result;
    }
    ifaddrmsg address{};
    address.ifa_family = AF_UNSPEC;
    if (!SendDumpRequest(fd, RTM_GETADDR, ++seq, address)) {
        return DumpResult::kFailed;
    }
    result = ReceiveDump(fd, seq, buffer, [&](const nlmsghdr& h) { ParseAddress(h, snapshot); });
    if (result != DumpResult::kOk) {
        return result;
    }
    // One dump per family that has a connectivity bit. A failure for either family fails the whole
    // reading rather than reporting that family as disconnected.
    for (unsigned char family : {AF_INET, AF_INET6}) {
        rtmsg route{};
        route.rtm_family = family;
        if (!SendDumpRequest(fd, RTM_GETROUTE, ++seq, route)) {
            return DumpResult::kFailed;
        }
        result = ReceiveDump(fd, seq, buffer, [&](const nlmsghdr& h) { ParseRoute(h, snapshot); });
        if (result != DumpResult::kOk) {
            return result;
        }
    }
    return DumpResult::kOk;
}

// Reads the whole state afresh; a fresh socket per reading keeps stale answers out.
std::optional<uint32_t> ReadConnectivity(std::vector<char>& buffer) {
    Fd fd(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
    if (!fd.Valid()) {
        return std::nullopt;
    }
    timeval timeout{kDumpReceiveTimeoutSeconds, 0};
    setsockopt(fd.Get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    uint32_t seq = 0;
    for (int attempt = 0; attempt < kDumpAttempts; ++attempt) {
        // Must be new for each attempt, because the parsers append: entries from an interrupted
        // attempt would otherwise survive into the next one.
        NetSnapshot snapshot;
        switch (DumpOnce(fd.Get(), seq, buffer, snapshot)) {
            case DumpResult::kOk:
                return ConnectivityFromSnapshot(snapshot);
            case DumpResult::kInterrupted:
                continue;
            case DumpResult::kFailed:
                return std::nullopt;
        }
    }
    // All attempts were interrupted. The caller sees this like any other failed reading: Start
    // gives up, Run tries again later.
    return std::nullopt;
}

// Empties the event socket; the events only say that something changed, the reading says what.
void DrainEvents(int fd, std::vector<char>& buffer) {
    for (;;) {
        // Datagrams larger than the buffer may be cut here, as nothing parses them. The loop ends
        // when the socket is empty (EAGAIN) or on an unexpected error.
        ssize_t received = recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (received >= 0 || errno == EINTR || errno == ENOBUFS) {
            continue;  // ENOBUFS: events were lost, which the reading that follows makes good
        }
        return;
    }
}

// Owns one worker thread and the two descriptors it polls: the event socket and an eventfd that
// Stop uses to wake it. A joinable mThread is what marks the source as started.
class RtnetlinkSource final : public ConnectivitySource {
  public:
    // The thread holds `this`, and destroying a joinable std::thread terminates the process, so it
    // has to be joined first.
    ~RtnetlinkSource() override { Stop(); }

    bool Start(std::function<void(uint32_t)> callback) override {
        std::lock_guard<std::mutex> lock(mLifecycleMutex);
        if (mThread.joinable()) {
            return true;
        }
        // Subscribe before the first reading, so that no change between the two goes unseen.
        Fd events(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE));
        // Until they are moved into the members, both descriptors belong to locals, so every early
        // return below closes them and leaves the source unstarted.
        Fd stop(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
        if (!events.Valid() || !stop.Valid()) {
            return false;
        }
        setsockopt(events.Get(), SOL_SOCKET, SO_RCVBUF, &kEventSocketBufferBytes,
                   sizeof(kEventSocketBufferBytes));
        sockaddr_nl local{};
        local.nl_family = AF_NETLINK;
        local.nl_groups =
            RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_IFADDR | RTMGRP_IPV6_ROUTE;
        if (bind(events.Get(), reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) {
            return false;
        }
        std::optional<uint32_t> first = ReadConnectivity(mBuffer);
        if (!first) {
            return false;
        }
        // Stored before the thread exists: Run compares against it, so the first value is not
        // reported as a change.
        mCurrent.store(*first);
        mCallback = std::move(callback);
        mEventFd = std::move(events);
        mStopFd = std::move(stop);
        try {
            mThread = std::thread(&RtnetlinkSource::Run, this);
        } catch (const std::system_error&) {
            // Undoes the assignments above. mThread is still not joinable, so a later Start begins
            // from scratch.
            mCallback = nullptr;
            mEventFd.Reset();
            mStopFd.Reset();
            return false;
        }
        return true;
    }

    void Stop() override {
        std::lock_guard<std::mutex> lock(mLifecycleMutex);
        if (!mThread.joinable()) {
            return;
        }
        uint64_t one = 1;
        // Nobody reads the eventfd, so it stays readable once written. The thread therefore
        // notices the stop even if it is in the middle of a reading or the callback at this
        // moment.
        while (write(mStopFd.Get(), &one, sizeof(one)) < 0 && errno == EINTR) {
        }
        // The join has to come before the resets: until it returns, the thread may still poll the
        // descriptors or be inside the callback.
        mThread.join();
        mCallback = nullptr;
        mEventFd.Reset();
        mStopFd.Reset();
    }

    // Takes no lock, so it does not wait for a Start or Stop in progress and may be called from
    // within the callback.
    uint32_t Current() const override { return mCurrent.load(); }

  private:
    void Run() {
        // -1 lets poll wait without limit; after a failed reading it becomes
        // kRetryAfterFailedReadingMs, so the reading is repeated even if no event comes.
        int timeoutMs = -1;
        for (;;) {
            pollfd fds[2] = {{mStopFd.Get(), POLLIN, 0}, {mEventFd.Get(), POLLIN, 0}};
            int ready = poll(fds, 2, timeoutMs);
            if (ready < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return;
            }
            // Checked before the events, so a pending stop wins and no further reading is started.
            if (fds[0].revents != 0) {
                return;
            }
            if (fds[1].revents != 0) {
                DrainEvents(mEventFd.Get(), mBuffer);
            }
            // Comes after the drain: a change during the reading leaves a new event queued and
            // poll returns again. In the reverse order, draining could discard the event of a
            // change the reading had missed. A poll timeout has no revents set and arrives here
            // directly.
            std::optional<uint32_t> value = ReadConnectivity(mBuffer);
            if (!value) {
                timeoutMs = kRetryAfterFailedReadingMs;
                continue;
            }
            timeoutMs = -1;
            // Several events can collapse into one reading, so a change that is reversed before it
            // is read goes unreported. The new value is stored before the call, so Current()
            // already returns it inside the callback.
            if (*value != mCurrent.load()) {
                mCurrent.store(*value);
                mCallback(*value);
            }
        }
    }

    // Serialises Start and Stop. The members below it are changed only under it while no thread runs; the
    // thread uses them (mCurrent it also writes) only between its start and its join.
    std::mutex mLifecycleMutex;
    std::thread mThread;
    Fd mEventFd;
    Fd mStopFd;
    std::function<void(uint32_t)> mCallback;
    std::vector<char> mBuffer = std::vector<char>(kReceiveBufferBytes);
    std::atomic<uint32_t> mCurrent{0};
};

// True if the link has all bits of the mask; comparing with the mask rather than with 0 is what
// demands both. An index that the snapshot lacks, such as that of an interface which vanished
// between the dumps, is not usable.
bool LinkUsable(const NetSnapshot& snapshot, int index) {
    for (const NetLink& link : snapshot.links) {
        if (link.index == index) {
            return (link.flags & kLinkUsableFlags) == kLinkUsableFlags;
        }
    }
    return false;
}

// Family, interface and scope must all match on the same address. RT_SCOPE_UNIVERSE excludes IPv6
// link-local addresses, which an interface usually has even without a router.
bool HasGlobalAddress(const NetSnapshot& snapshot, int family, int index) {
    for (const NetAddress& address : snapshot.addresses) {
        if (address.family == family && address.index == index && address.scope == RT_SCOPE_UNIVERSE &&
            (address.flags & kAddressUnusableFlags) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Sets a family's bit if at least one route qualifies, and nothing clears it again, so the order
// of routes and next hops is irrelevant. With both families connected the result is 0x40 | 0x400 =
// 0x440; an empty snapshot gives 0.
uint32_t ConnectivityFromSnapshot(const NetSnapshot& snapshot) {
    uint32_t value = 0;
    for (const NetRoute& route : snapshot.routes) {
        uint32_t bit = route.family == AF_INET    ? kConnectivityIpv4Internet
                       : route.family == AF_INET6 ? kConnectivityIpv6Internet
                                                  : 0;
        // A destination length of 0 is what makes a route a default route. The type test drops
        // unreachable and blackhole defaults, which exist in the table but reject or discard
        // traffic.
        if (bit == 0 || route.table != RT_TABLE_MAIN || route.dstLen != 0 || route.type != RTN_UNICAST) {
            continue;
        }
        for (int index : route.outIndexes) {
            // Link and address are checked for the same next hop: a usable link on one interface
            // and an address on another do not add up.
            if (LinkUsable(snapshot, index) && HasGlobalAddress(snapshot, route.family, index)) {
                value |= bit;
            }
        }
    }
    return value;
}

// The source is returned idle; no socket or thread exists until Start.
std::unique_ptr<ConnectivitySource> RtnetlinkConnectivity() {
    return std::make_unique<RtnetlinkSource>();
}

}  // namespace platform
