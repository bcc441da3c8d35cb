#pragma once

// What Tinctor offers a screen-cast stream, as SPA pods built into the caller's buffer: the
// formats it reads, when it connects, and the buffers and metadata it wants, once the stream
// and it agree on a format.

struct spa_pod;
struct spa_pod_builder;

namespace tinctor {

// The formats Tinctor reads: the common 8-bit ones, any size, at a low frame rate.
const spa_pod* videoFormats(spa_pod_builder& b);
// Buffers in memory Tinctor can map: its own, or shared through a descriptor.
const spa_pod* bufferTypes(spa_pod_builder& b);
// A header on each buffer, where a compositor marks one that holds no frame.
const spa_pod* headerMeta(spa_pod_builder& b);
// The pointer's place on the frame, with room for the bitmap a compositor may send with it.
const spa_pod* cursorMeta(spa_pod_builder& b);

} // namespace tinctor
