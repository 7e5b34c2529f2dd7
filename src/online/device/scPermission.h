#pragma once
#include "engine/Behaviour.h"

// Asks for the storage permission at its start when it has not been granted yet.
class scPermission : public engine::Behaviour {
public:
    static constexpr const char* kWriteExternalStorage =
        "android.permission.WRITE_EXTERNAL_STORAGE";
    void Start() override;
};
