#pragma once
// StorePageViewElements: objects of the store shown while the current page has a type
// label and hidden otherwise; a record inside the store controller.
#include <string>
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace kelvane {

class StorePageViewElements {
public:
    /// Declares _pageType and _sceneObjects.
    void Visit(engine::FieldVisitor& v);

    const std::string& PageType() const { return _pageType; }
    const std::vector<engine::Ref<engine::SceneObject>>& SceneObjects() const { return _sceneObjects; }
    /// Shows the objects when pageType is this label, hides them otherwise.
    void ShowFor(const std::string& pageType) const;

private:
    std::string _pageType;
    std::vector<engine::Ref<engine::SceneObject>> _sceneObjects;
};

}  // namespace kelvane
