#include "quiz/ZelQuizManager.h"
