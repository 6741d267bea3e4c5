#pragma once
// Plain objects that carry a class name and are made by name through one process-wide registry.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

namespace Corvana::Core {

class CvnObject;

struct CvnSubclassInfo {
    std::string ClassName;
    std::type_index Type;
    std::function<std::shared_ptr<CvnObject>()> Constructor;
};

class CvnObject {
public:
    // Throws CvnArgumentNullException("className") for an empty name.
    explicit CvnObject(std::string className);
    virtual ~CvnObject() = default;

    const std::string& ClassName() const { return className_; }

    // Registering a name again keeps the later constructor.
    template <class T>
    static void RegisterSubclass(const std::string& className, std::function<std::shared_ptr<T>()> constructor) {
        static_assert(std::is_base_of_v<CvnObject, T>);
        Registry().insert_or_assign(className,
                                    CvnSubclassInfo{className, std::type_index(typeid(T)),
                                                    [constructor] { return std::shared_ptr<CvnObject>(constructor()); }});
    }
    // The object made by the registered constructor; nullptr for an unknown name.
    static std::shared_ptr<CvnObject> Create(const std::string& className);
    static std::optional<std::type_index> GetClassType(const std::string& className);
    // Removes every registration (between tests).
    static void ClearSubclasses();

private:
    static std::map<std::string, CvnSubclassInfo>& Registry();
    std::string className_;
};

}  // namespace Corvana::Core
