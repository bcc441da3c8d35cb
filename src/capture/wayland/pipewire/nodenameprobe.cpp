/*
 * Reads the media name of each requested PipeWire node. A probe listens to the core and the
 * registry, binds every announced node whose id is wanted, and collects the media name that each
 * bound node reports in its info event. names() drives two sync round trips by iterating the
 * thread loop on the calling thread, so the registry's globals arrive first and then the bound
 * nodes' info. The probe lives only inside probeNodeNames, and its destructor removes every hook
 * and proxy it added.
 */
#include "nodenameprobe.h"

#include <pipewire/pipewire.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace tinctor {

namespace {

// Listens to the core and the registry for as long as it lives, and binds each node asked for
// only to read its properties.
class NodeNameProbe final {
public:
    NodeNameProbe(pw_thread_loop* loop, pw_core* core, pw_registry* registry,
                  const std::vector<std::uint32_t>& nodes);
    ~NodeNameProbe();
    NodeNameProbe(const NodeNameProbe&) = delete;
    NodeNameProbe& operator=(const NodeNameProbe&) = delete;

    // The registry announces the nodes before the answer to a first round trip, and each node
    // bound then tells its properties before the second.
    std::map<std::uint32_t, std::string> names()
    {
        // The second round trip runs only if the first was answered; after a timeout, the names
        // gathered so far are returned, possibly none.
        if (roundTrip())
            roundTrip();
        return m_names;
    }

private:
    // One bound node. owner lets the static info callback, which receives only this Node, write
    // into the probe's map. It is heap-allocated so that its hook's address stays fixed as m_bound
    // grows.
    struct Node {
        NodeNameProbe* owner = nullptr;
        std::uint32_t id = 0;
        pw_proxy* proxy = nullptr;
        spa_hook listener{};
    };

    bool roundTrip();

    static void onCoreDone(void* data, std::uint32_t id, int seq);
    static void onGlobal(void* data, std::uint32_t id, std::uint32_t permissions, const char* type,
                         std::uint32_t version, const spa_dict* props);
    static void onNodeInfo(void* data, const pw_node_info* info);

    pw_thread_loop* m_loop;
    pw_core* m_core;
    pw_registry* m_registry;
    spa_hook m_coreListener{};
    spa_hook m_registryListener{};
    std::vector<std::uint32_t> m_wanted;
    std::vector<std::unique_ptr<Node>> m_bound;
    std::map<std::uint32_t, std::string> m_names;
    // The sequence number of the pending sync. onCoreDone sets m_synced only for a done event with
    // this number, so answers to any other sync are ignored.
    int m_syncSeq = -1;
    bool m_synced = false;
};

NodeNameProbe::NodeNameProbe(pw_thread_loop* loop, pw_core* core, pw_registry* registry,
                             const std::vector<std::uint32_t>& nodes)
    : m_loop(loop)
    , m_core(core)
    , m_registry(registry)
    , m_wanted(nodes)
{
    // The event tables are static because a hook keeps a pointer to its table for as long as it
    // stays added. Only the core's done event is wanted.
    static const pw_core_events coreEvents = [] {
        pw_core_events e{};
        e.version = PW_VERSION_CORE_EVENTS;
        e.done = &NodeNameProbe::onCoreDone;
        return e;
    }();
    static const pw_registry_events registryEvents = [] {
        pw_registry_events e{};
        e.version = PW_VERSION_REGISTRY_EVENTS;
        e.global = &NodeNameProbe::onGlobal;
        return e;
    }();
    // These hooks fire only while roundTrip iterates the loop, which is where onCoreDone and
    // onGlobal are called.
    pw_core_add_listener(m_core, &m_coreListener, &coreEvents, this);
    pw_registry_add_listener(m_registry, &m_registryListener, &registryEvents, this);
}

NodeNameProbe::~NodeNameProbe()
{
    // Each node's hook is removed before its proxy is destroyed, and the probe's own hooks are
    // removed last, so that no later event reaches a Node or probe that is gone.
    for (auto& node : m_bound) {
        spa_hook_remove(&node->listener);
        pw_proxy_destroy(node->proxy);
    }
    spa_hook_remove(&m_registryListener);
    spa_hook_remove(&m_coreListener);
}

// Waits, a second at most, until the server has answered all that was sent before. The loop is
// iterated here, under the lock its own thread would take.
bool NodeNameProbe::roundTrip()
{
    // The wait is up to 20 steps of 50 ms. It ends at the first step after the answer arrives, or
    // after about 1000 ms.
    constexpr int WaitMs = 1000;
    constexpr int StepMs = 50;
    m_synced = false;
    // The sync is sent before the lock is taken. Its done event carries the returned sequence and
    // marks that every earlier request has been answered.
    m_syncSeq = pw_core_sync(m_core, PW_ID_CORE, 0);
    pw_loop* own = pw_thread_loop_get_loop(m_loop);
    pw_thread_loop_lock(m_loop);
    // Entering the loop lets its callbacks run on this thread during the iterations; leaving it
    // afterwards hands the loop back.
    pw_loop_enter(own);
    for (int waited = 0; !m_synced && waited < WaitMs; waited += StepMs)
        pw_loop_iterate(own, StepMs);
    pw_loop_leave(own);
    pw_thread_loop_unlock(m_loop);
    return m_synced;
}

void NodeNameProbe::onCoreDone(void* data, std::uint32_t id, int seq)
{
    auto* probe = static_cast<NodeNameProbe*>(data);
    if (id == PW_ID_CORE && seq == probe->m_syncSeq)
        probe->m_synced = true;
}

void NodeNameProbe::onGlobal(void* data, std::uint32_t id, std::uint32_t, const char* type,
                             std::uint32_t, const spa_dict*)
{
    static const pw_node_events nodeEvents = [] {
        pw_node_events e{};
        e.version = PW_VERSION_NODE_EVENTS;
        e.info = &NodeNameProbe::onNodeInfo;
        return e;
    }();

    auto* probe = static_cast<NodeNameProbe*>(data);
    // Globals that are not nodes, and nodes that were not asked for, are left unbound. m_wanted is
    // searched linearly.
    if (std::strcmp(type, PW_TYPE_INTERFACE_Node) != 0 ||
        std::find(probe->m_wanted.begin(), probe->m_wanted.end(), id) == probe->m_wanted.end())
        return;
    auto node = std::make_unique<Node>();
    node->owner = probe;
    node->id = id;
    node->proxy = static_cast<pw_proxy*>(
        pw_registry_bind(probe->m_registry, id, PW_TYPE_INTERFACE_Node, PW_VERSION_NODE, 0));
    // A node that cannot be bound is skipped and freed by its unique_ptr, so its name is absent
    // from the result.
    if (node->proxy == nullptr)
        return;
    pw_proxy_add_object_listener(node->proxy, &node->listener, &nodeEvents, node.get());
    // m_bound owns the Node until the destructor, because its hook stays live until then.
    probe->m_bound.push_back(std::move(node));
}

void NodeNameProbe::onNodeInfo(void* data, const pw_node_info* info)
{
    auto* node = static_cast<Node*>(data);
    // A node whose info has no properties, or no media name among them, is left out of the map. A
    // later info event for the same node overwrites its name.
    if (info->props == nullptr)
        return;
    if (const char* name = spa_dict_lookup(info->props, PW_KEY_MEDIA_NAME))
        node->owner->m_names[node->id] = name;
}

} // namespace

std::map<std::uint32_t, std::string> probeNodeNames(pw_thread_loop* loop, pw_core* core,
                                                    pw_registry* registry,
                                                    const std::vector<std::uint32_t>& nodes)
{
    // The probe lives only for this call, so all its hooks are gone when the names are returned.
    NodeNameProbe probe(loop, core, registry, nodes);
    return probe.names();
}

} // namespace tinctor
