#include "engine/content/scene_file_loader.h"

#include <vector>

#include "engine/content/content_path.h"
#include "engine/content/template_loader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

void SceneFileLoader::Install() { World::SetSceneLoader(&SceneFileLoader::Load); }

bool SceneFileLoader::Load(Scene& scene, const std::string& name) {
    (void)scene;  // the world makes the scene being loaded the home of new roots
    std::string why;
    if (!ContentPath::Check(name, why)) {
        Log::Error("bad scene name \"" + name + "\": " + why);
        return false;
    }
    std::string file = ContentPath::FileOf(ContentPath::SceneKey(name)), text;
    ContentError err;
    std::vector<SceneObject*> roots;
    if (!ContentPath::ReadFile(file, text, why))
        err = {file, "", "", why};
    else
        TemplateLoader::BuildScene(text, file, roots, err);
    if (err.Failed()) {
        Log::Error(err.Text());
        return false;
    }
    SceneObject::EnterScene(roots);
    return true;
}

}  // namespace engine
