#include "devices/Print.h"

#include "pagelink/PrintEntity.h"

Print::Print(QObject* pageController, std::shared_ptr<PrintEntity> entity)
    : controller(pageController), printEntity(std::move(entity)) {}
