#include "clipboardhandoff.h"

namespace tinctor::app {

void keepClipboard() {}

} // namespace tinctor::app
