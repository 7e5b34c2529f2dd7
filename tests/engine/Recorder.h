/*
 * Turns lifecycle hooks into lines of text, so a test can compare the order of calls across
 * several objects with one expected list. The hooks go through Note, which puts the object's name
 * in front.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"

// A behaviour that writes every lifecycle call into a shared journal as "name.Hook".
class Recorder : public engine::Behaviour {
public:
    explicit Recorder(std::vector<std::string>& journal) : journal_(journal) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    bool HandleEvent(std::string_view name) override {
        Note("Event:" + std::string(name));
        return true;
    }

private:
    void Note(const std::string& hook) { journal_.push_back(Name() + "." + hook); }
    // A reference shared by several recorders; the journal must outlive them, since OnDestroy
    // still writes to it.
    std::vector<std::string>& journal_;
};
