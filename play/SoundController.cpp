/*
 * Sends level sounds down two paths: music and short effects go to the shared manager, while the
 * jingles use this object's own source and can therefore be stopped by themselves. ReadFields
 * loads the clips, and each play path skips one that is null. PlayJingle needs the source that
 * OnStarted looks up, so it does nothing before then.
 */
#include "play/SoundController.h"

#include "app/AppController.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/audio/AudioSource.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/vemo/AudioManager.h"
#include "foundation/vemo/SecurePrefs.h"

namespace Sticker {

// With no AppController the music counts as on.
bool SoundController::MusicOn() {
    AppController* app = AppController::Instance();
    return !app || app->ToggleBGM();
}

void SoundController::OnStarted() {
    audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (MusicOn() && bgm) Vemo::AudioManager::Instance().PlayMusic(bgm);
}

// With music off or no bgm this returns before the stop, so whatever is playing goes on.
void SoundController::RePlayMusic() {
    if (!MusicOn() || !bgm) return;
    Vemo::AudioManager& audio = Vemo::AudioManager::Instance();
    audio.StopMusic();
    audio.PlayMusic(bgm);
}

void SoundController::Play(const engine::AudioClipPtr& clip) {
    if (clip) Vemo::AudioManager::Instance().Play(clip, false);
}

void SoundController::PlayJingle(const engine::AudioClipPtr& clip) {
    engine::AudioSource* source = audioSource.Get();
    if (!source || !clip) return;
    // The effects setting, also before the game base has started.
    Kvt::KvtController* kvt = Kvt::KvtController::Instance();
    // Read for each jingle, so a setting changed between two jingles counts for the second.
    source->SetMute(kvt ? kvt->IsSFXMuted() : Vemo::SecurePrefs::GetBool(Kvt::KvtController::PrefsMuteSFX));
    source->PlayOneShot(clip);
    source->SetVolume(completeVolume);
}

void SoundController::StopCompleteSFX() {
    if (audioSource) audioSource->Stop();
}

void SoundController::ReadFields(engine::FieldReader& fields) {
    // A missing or empty path leaves the clip as it was.
    auto clipField = [&](const char* key, engine::AudioClipPtr& out) {
        std::string path = fields.Get<std::string>(key, "");
        if (!path.empty()) out = engine::AudioClip::Load(path);
    };
    clipField("bgm", bgm);
    clipField("pickup", pickup);
    clipField("wrong", wrong);
    clipField("correct", correct);
    clipField("complete", complete);
    clipField("complete2x", complete2x);
    clipField("resultConfetti", resultConfetti);
    clipField("openChest", openChest);
    clipField("clock", clock);
    fields.Read("completeVolume", completeVolume);
}

}  // namespace Sticker
