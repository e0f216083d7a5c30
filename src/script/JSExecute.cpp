#include "script/JSExecute.h"

JSExecute* JSExecute::getInstence() {
    static JSExecute* instance = new JSExecute(); // kept until the process ends
    return instance;
}
