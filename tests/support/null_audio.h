#pragma once
// A fresh null audio backend for each test, whose mix the test renders itself.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_system.h"

namespace mc::test {

class NullAudioTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(AudioSystem::Init(false)); }
    void TearDown() override { AudioSystem::Shutdown(); }

    // `frames` frames of the interleaved stereo mix.
    static std::vector<float> Render(int frames) {
        std::vector<float> out(std::size_t(frames) * 2, 0.f);
        EXPECT_TRUE(AudioSystem::RenderForTests(out, frames));
        return out;
    }
};

}  // namespace mc::test
