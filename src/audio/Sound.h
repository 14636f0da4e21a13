#pragma once
// One named sound of the sound service, authored in the scene data.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Codec.h"

namespace clover {

struct Sound {
    std::string name;  // the key; requests compare it exactly
    AudioClipRef clip;
    float volum = 1;  // 0..1
    bool loop = false;
    bool playOnAwake = false;
    Ref<AudioSource> source;  // made by the service at creation; not authored

    static void Describe(RecordBuilder<Sound>& b) {
        b.Field("name", &Sound::name)
            .Field("clip", &Sound::clip)
            .Field("volum", &Sound::volum)
            .Field("loop", &Sound::loop)
            .Field("playOnAwake", &Sound::playOnAwake)
            .Field("source", &Sound::source);
    }
};

}  // namespace clover
