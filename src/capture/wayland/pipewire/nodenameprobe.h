#pragma once

// The media names a compositor gave the PipeWire nodes of a screen cast's streams, read from the
// nodes' own properties before the streams connect.
//
// WORKAROUND: KDE's portal (5.27) gives its streams no position; KWin names each stream's node
// after its output, and the portal sampler finds the output's place from that name.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct pw_core;
struct pw_registry;
struct pw_thread_loop;

namespace tinctor {

// The media name of each of nodes that has one, asked through registry on core. It waits for
// the server's answers, two round trips of a second at most each, by iterating loop on this
// thread: only before the loop's own thread runs.
std::map<std::uint32_t, std::string> probeNodeNames(pw_thread_loop* loop, pw_core* core,
                                                    pw_registry* registry,
                                                    const std::vector<std::uint32_t>& nodes);

} // namespace tinctor
