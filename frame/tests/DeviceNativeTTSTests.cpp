/*
 * Checks that the speech class stores the last text it was asked to read while reporting that it
 * neither speaks nor can speak, and that speech-to-text error values map to fixed Chinese
 * messages.
 */
#include "frame/DeviceNativeTTS.h"

#include <gtest/gtest.h>

#include "frame/ZelSpeechToTextPlugin.h"

using namespace zel;

TEST(DeviceNativeTTSTest, RemembersTheTextButNeverSpeaks) {
    // The text is static state, so it is emptied first; the next check then holds whatever ran
    // before.
    DeviceNativeTTS::StopRead();
    EXPECT_EQ(DeviceNativeTTS::GetCurrentSpeechText(), "");
    DeviceNativeTTS::StartReadChinese("长城");
    EXPECT_EQ(DeviceNativeTTS::GetCurrentSpeechText(), "长城");
    EXPECT_FALSE(DeviceNativeTTS::TTSIsSpeaking());
    EXPECT_FALSE(DeviceNativeTTS::TTSIsPaused());
    EXPECT_FALSE(DeviceNativeTTS::DeviceIsAbleToTTS());
    DeviceNativeTTS::StartReadEnglish("Great Wall");
    EXPECT_EQ(DeviceNativeTTS::GetCurrentSpeechText(), "Great Wall");
    DeviceNativeTTS::SetSpeechVolume(0.3f);
    DeviceNativeTTS::StopRead();
    EXPECT_EQ(DeviceNativeTTS::GetCurrentSpeechText(), "");
}

TEST(SpeechToTextPluginTest, ErrorTexts) {
    EXPECT_EQ(SpeechToTextPluginErrorExtensions::GetErrorDiscription(SpeechToTextPluginError::NoError), "没有错误");
    EXPECT_EQ(SpeechToTextPluginErrorExtensions::GetErrorDiscription(SpeechToTextPluginError::iOSNotPermittedToRecord),
              "【错误】: 需要“麦克风”权限");
    EXPECT_EQ(SpeechToTextPluginErrorExtensions::GetErrorDiscription(SpeechToTextPluginError::iOSOtherError),
              "【错误】: 遇上未知错误");
    // The cast passes a value with no message of its own, which must give "NA".
    EXPECT_EQ(SpeechToTextPluginErrorExtensions::GetErrorDiscription(static_cast<SpeechToTextPluginError>(6)), "NA");
}
