/*
 * Destroys the SDL texture with its Texture, skipping a null handle.
 */
#include "engine/render/texture.h"

#include <SDL.h>

namespace engine {

Texture::~Texture() {
    if (_handle) SDL_DestroyTexture(static_cast<SDL_Texture*>(_handle));
}

}  // namespace engine
