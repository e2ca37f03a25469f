// The sound plugin: the player over Qt Multimedia's sound effect.
#include "platform/ui/sound/player.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace {

class EffectPlayer : public ui::sound::Player {
public:
    bool play(const QString& file, bool loop, bool noStop) override {
        if (!QCoreApplication::instance()) return false;
        QSoundEffect* sound = effect();
        if (noStop && sound->isPlaying()) return false;
        sound->stop();
        sound->setSource(QUrl::fromLocalFile(file));
        sound->setLoopCount(loop ? QSoundEffect::Infinite : 1);
        sound->play();
        return true;
    }

    void stop() override {
        if (effect_) effect_->stop();
    }

    bool loading() const override { return effect_ && effect_->status() == QSoundEffect::Loading; }

private:
    QSoundEffect* effect() {
        // Released with the application; the plugin stays loaded until the process ends.
        if (!effect_) effect_ = new QSoundEffect(QCoreApplication::instance());
        return effect_;
    }
    QPointer<QSoundEffect> effect_;
};

}  // namespace

extern "C" Q_DECL_EXPORT ui::sound::Player* corvane_sound_player() {
    static EffectPlayer player;
    return &player;
}
