#pragma once
// Components whose creation step reads values: made in code, the values are set before the
// component is attached and the step runs at creation; made by a UI template, the values come
// after, so the template runs the step once the whole screen is built (or, at the latest, the
// component runs it when it starts).

namespace zel::engine::ui {

class TemplateCreation {
public:
    virtual ~TemplateCreation() = default;
    // Set by the UI templates before the component is attached.
    bool deferCreation = false;
    // Runs the creation step once.
    void RunCreation() {
        if (created_) return;
        created_ = true;
        OnCreation();
    }
    bool HasRunCreation() const { return created_; }

protected:
    virtual void OnCreation() = 0;
    // From OnCreated.
    void CreatedByEngine() {
        if (!deferCreation) RunCreation();
    }

private:
    bool created_ = false;
};

}  // namespace zel::engine::ui
