/*
 * Maps speech recognition error kinds to fixed Chinese texts for the user, without keeping state
 * or calling native code.
 */
#include "frame/ZelSpeechToTextPlugin.h"

namespace zel {

std::string SpeechToTextPluginErrorExtensions::GetErrorDiscription(SpeechToTextPluginError error) {
    switch (error) {
        case SpeechToTextPluginError::NoError: return "没有错误";
        case SpeechToTextPluginError::iOSNilRecognizer: return "【错误】: 语音识别初始化错误";
        case SpeechToTextPluginError::iOSNotAuthorizedToRecognize: return "【错误】: 需要“语音识别”权限";
        case SpeechToTextPluginError::iOSNotPermittedToRecord: return "【错误】: 需要“麦克风”权限";
        case SpeechToTextPluginError::iOSRecognizerIsUnavailable: return "【错误】: 语音识别暂时无法使用";
        case SpeechToTextPluginError::iOSOtherError: return "【错误】: 遇上未知错误";
    }
    // Reached by a value that matches no case, since the switch has no default.
    return "NA";
}

}  // namespace zel
