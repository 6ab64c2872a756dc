#pragma once
// AnimAssetFiles: loads the animation assets (skeletons, clips, controllers) from JSON
// files of the content folder for the animation components.
//
// A path "anims/loading" names <content root>/assets/anims/loading.json (".json" optional), read
// as the record of its type. Each path is read once and kept for the rest of the run (the components hold
// the data by pointer); a path that fails is logged once and reads as missing after.
// Paths that are not safe relative content paths are refused.
#include <string>

namespace engine {

class AnimAssetFiles {
public:
    /// Installs the file loaders into AnimAssetSource for SkeletonData, AnimationClip and
    /// AnimatorController, replacing any installed before.
    static void Install();
    /// From now on, a scene read ahead (SceneFileLoader::ReadAhead) has the skeletons its
    /// components name read on the read-ahead's helper thread too, while the scene is
    /// built. Once is enough; later calls do nothing.
    static void ReadAheadWithScenes();
    /// Forgets the failures, so that a path is tried again (loaded data stays).
    static void ForgetFailures();
};

}  // namespace engine
