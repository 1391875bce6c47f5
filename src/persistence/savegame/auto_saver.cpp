/*
 * Drives periodic saves through a routine on a scene object and adds a save on pause and on quit.
 * AutoSaver creates and destroys that object, and its component holds the controller pointer that
 * the saves go through. Clearing that pointer is what turns saving off, since both starting the
 * routine and saving check it.
 */
#include "persistence/savegame/auto_saver.h"

#include "host/loop/host.h"

namespace fernwake::persistence {

void AutoSaverComponent::Initialize(IStorageController* storageController, float saveInterval) {
  _storageController = storageController;
  _saveInterval = saveInterval;
  StartAutoSave();
}

host::Routine AutoSaverComponent::AutoSave(float saveInterval) {
  while (true) {
    co_yield host::RealSeconds{saveInterval};
    SaveNow();
  }
}

void AutoSaverComponent::StartAutoSave() {
  // Stops a running routine first, so a second Initialize or a resume without a pause never leaves
  // two running.
  StopAutoSave();
  // Without a controller a save saves nothing: no routine runs for it.
  if (!_storageController || !isActiveAndEnabled()) return;
  _autoSaveRoutine = AutoSave(_saveInterval);
  StartRoutine(*_autoSaveRoutine);
}

void AutoSaverComponent::Release() {
  _storageController = nullptr;
  StopAutoSave();
}

void AutoSaverComponent::StopAutoSave() {
  if (_autoSaveRoutine) StopRoutine(*_autoSaveRoutine);
  _autoSaveRoutine.reset();
}

void AutoSaverComponent::SaveNow() {
  if (!_storageController) return;
  if (auto file = _storageController->Serialize()) file->Save();
}

void AutoSaverComponent::OnAppPause(bool paused) {
  if (paused) {
    StopAutoSave();
    SaveNow();
  } else {
    // A resume begins a full new interval, since the routine waits before it saves.
    StartAutoSave();
  }
}

void AutoSaverComponent::OnAppQuit() {
  StopAutoSave();
  SaveNow();
}

AutoSaver::AutoSaver(IStorageController* storageController, std::string name, float saveInterval) {
  host::GameObject& object = host::GameObject::Create(std::move(name));
  host::Host::Get().KeepAcrossScenes(object);
  object_ = &object;
  AutoSaverComponent& component = object.Add<AutoSaverComponent>();
  component_ = &component;
  component.Initialize(storageController, saveInterval);
}

AutoSaver::~AutoSaver() { Release(); }

void AutoSaver::Release() {
  if (AutoSaverComponent* component = component_.get()) {
    // The object goes at the end of the frame; nothing may save through the controller until then.
    component->Release();
  }
  if (host::GameObject* object = object_.get()) host::Host::Get().Destroy(*object);
  // Cleared so that the destructor finds nothing left to do after an explicit Release.
  object_ = nullptr;
  component_ = nullptr;
}

}  // namespace fernwake::persistence
