#pragma once
// IconMakerConfigSO: settings of the separate icon-making tool; the game never reads it.
// {"kind": "IconMakerConfigSO", "_iosContent": ..., "_androidContent": ..., "_bashScript": ...,
//  "ReferenceIcon": ...}: content paths of the two icon-set descriptions, the tool's shell
// script and the picture the icons are made from.
#include <string>

#include "engine/content/asset.h"
#include "engine/content/field_visitor.h"
#include "engine/render/sprite.h"

namespace kelvane {

class IconMakerConfigSO : public engine::Asset {
public:
    void Visit(engine::FieldVisitor& v);

    /// Content path of the iOS icon-set description.
    const std::string& IosContent() const { return _iosContent; }
    /// Content path of the Android icon-set description.
    const std::string& AndroidContent() const { return _androidContent; }
    /// Content path of the tool's shell script.
    const std::string& BashScript() const { return _bashScript; }
    /// The icon picture the tool starts from.
    engine::Sprite ReferenceIcon;

private:
    std::string _iosContent;
    std::string _androidContent;
    std::string _bashScript;
};

}  // namespace kelvane
