#pragma once

namespace MorvaneDMWzd {

// Objects whose visible texts are set again after a change of language.
class IRetranslateAble {
public:
    virtual void retranslateUi() = 0;
};

} // namespace MorvaneDMWzd
