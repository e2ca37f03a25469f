#pragma once
// The sound player behind ui::sndPlaySound. It lives in a plugin of its own (corvane_sound.so,
// beside the window platform's library), loaded when the first sound is played: the sound
// system's libraries are many, and most starts of the program play nothing.
#include <QString>

namespace ui::sound {

class Player {
public:
    virtual ~Player() = default;
    // Starts playing the file (an absolute path), once or again and again, and returns at
    // once; a sound still playing is replaced, unless noStop, which then plays nothing and
    // gives false.
    virtual bool play(const QString& file, bool loop, bool noStop) = 0;
    virtual void stop() = 0;
    // True while the sound system is still reading the last file given.
    virtual bool loading() const = 0;
};

}  // namespace ui::sound

// The plugin's one entry point, extern "C" corvane_sound_player(): the process's player,
// made on the first call.
using CorvaneSoundPlayerFn = ui::sound::Player* (*)();
inline constexpr const char* kCorvaneSoundPlayerSymbol = "corvane_sound_player";
