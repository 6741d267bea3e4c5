/*
 * Looks up class names in one shared map to create objects or report their types; a class must be
 * registered before either finds it.
 */
#include "sdk/core/CvnObject.h"

#include "sdk/core/CvnExceptions.h"

namespace Corvana::Core {

CvnObject::CvnObject(std::string className) : className_(std::move(className)) {
    if (className_.empty()) throw CvnArgumentNullException("className");
}

std::map<std::string, CvnSubclassInfo>& CvnObject::Registry() {
    // Built on first use, so registration also works from static initialisers in other source
    // files.
    static std::map<std::string, CvnSubclassInfo> registry;
    return registry;
}

std::shared_ptr<CvnObject> CvnObject::Create(const std::string& className) {
    auto it = Registry().find(className);
    return it == Registry().end() ? nullptr : it->second.Constructor();
}

std::optional<std::type_index> CvnObject::GetClassType(const std::string& className) {
    auto it = Registry().find(className);
    if (it == Registry().end()) return std::nullopt;
    return it->second.Type;
}

void CvnObject::ClearSubclasses() { Registry().clear(); }

}  // namespace Corvana::Core
