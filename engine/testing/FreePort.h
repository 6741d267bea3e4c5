#pragma once
// A port on 127.0.0.1 where nothing listens at the moment of the call: the system hands out an
// unused one, which is closed again at once. Tests that need a refused connection use it instead
// of a fixed port number.

namespace zel::engine::testing {

int FreePort();

}  // namespace zel::engine::testing
