#pragma once
// What a consumer needs from the folders above it (or from the app) arrives as one struct of
// functions: the app fills each consumer's struct once, at start, with Services::Provide, and the
// consumer reads it with Services::Get at each use. Providing checks the struct: a member left
// unset is one warning naming the consumer and the member, and the consumer does without it (it
// tests a member before calling it). The structs live until the engine shuts down (or Clear).
//
//   struct ZelSoundManagerServices {
//       static constexpr const char* kConsumer = "ZelSoundManager";
//       // The map the primordial theme shows.
//       std::function<ePrimordialEarthGeochronologicMapType()> currentPrimordialMap;
//       template <class Check> void Describe(Check& check) const { check("currentPrimordialMap", currentPrimordialMap); }
//   };
//   engine::Services::Provide(ZelSoundManagerServices{.currentPrimordialMap = [] { ... }});   // app/
//   if (const auto& map = engine::Services::Get<ZelSoundManagerServices>().currentPrimordialMap) ...
//   engine::Services::Set(&ZelSoundManagerServices::currentPrimordialMap, [] { ... });  // a test

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace zel::engine {

class Services {
public:
    // The consumer's struct as provided; an empty one (every member unset) before that.
    template <class T>
    static const T& Get() {
        const T* provided = Slot<T>();
        return provided ? *provided : Empty<T>();
    }
    template <class T>
    static bool Provided() {
        return Slot<T>() != nullptr;
    }

    // Replaces the consumer's struct; every member left unset is one warning.
    template <class T>
    static void Provide(T services) {
        static_assert(std::is_convertible_v<decltype(T::kConsumer), const char*>, "a services struct names its consumer (kConsumer)");
        Checker check{T::kConsumer};
        services.Describe(check);
        auto owned = std::make_shared<T>(std::move(services));
        Slot<T>() = owned.get();
        Keep(std::move(owned), [] { Slot<T>() = nullptr; });
    }

    // Edits the consumer's struct in place, without the check (tests; a part that comes and goes).
    template <class T, class F>
    static void Change(F&& edit) {
        auto owned = std::make_shared<T>(Get<T>());
        edit(*owned);
        Slot<T>() = owned.get();
        Keep(std::move(owned), [] { Slot<T>() = nullptr; });
    }

    // Sets one member, without the check: Services::Set(&ZelContentServices::primordialUnits, ...).
    template <class T, class M, class V>
    static void Set(M T::*member, V&& value) {
        Change<T>([&](T& services) { services.*member = std::forward<V>(value); });
    }

    // Forgets every struct (the engine's shutdown, tests).
    static void Clear();

private:
    // Describe's visitor: a member whose value reads as false (an empty function, a null pointer).
    class Checker {
    public:
        explicit Checker(const char* consumer) : consumer_(consumer) {}
        template <class V>
        Checker& operator()(const char* member, const V& value) {
            if (!static_cast<bool>(value)) Unset(member);
            return *this;
        }

    private:
        void Unset(const char* member) const;
        const char* consumer_;
    };

    template <class T>
    static const T*& Slot() {
        static const T* slot = nullptr;
        return slot;
    }
    template <class T>
    static const T& Empty() {
        static const T empty{};
        return empty;
    }
    static void Keep(std::shared_ptr<const void> services, void (*forget)());
};

}  // namespace zel::engine
