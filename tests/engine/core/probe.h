/*
 * Makes the order of lifecycle calls testable by turning each into a string; the log is kept by
 * reference, so it must outlive the probes, including their OnDisable and OnDestroy during
 * teardown.
 */
#pragma once
// A behaviour that writes each lifecycle call to a shared log as "<name>.<Call>".
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace testsupport {

using Log = std::vector<std::string>;

class Probe : public engine::Behaviour {
 public:
  Probe(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  void Note(const std::string& what) { log_.push_back(name_ + "." + what); }
  // One callback gives two different entries: true logs "a.Pause" and false "a.Resume" for a probe
  // named a.
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  Log& log_;
  std::string name_;
};

}  // namespace testsupport
