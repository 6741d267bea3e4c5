#include "engine/Log.h"

int main() {
    zel::engine::Log::Info("zelglobe");
    return 0;
}
