#include "lostwindowwatch.h"

namespace tinctor::app {

// Elsewhere no other program can destroy or withdraw this one's windows behind the toolkit's back.
class LostWindowWatch::Filter {};

LostWindowWatch::LostWindowWatch(const QWidget&) {}

LostWindowWatch::~LostWindowWatch() = default;

} // namespace tinctor::app
