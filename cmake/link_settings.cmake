# The addresses behind the contact buttons and the update action. They are the operator's: replace
# them when configuring (-DVADE_TELEFON_ADRESI=...), or per user at run time (see the README).
set(VADE_TELEFON_ADRESI "tel://+900000000000" CACHE STRING "Support telephone link")
set(VADE_MAIL_ADRESI "mailto:support@vade.example" CACHE STRING "Support e-mail link")
set(VADE_WEBSITESI_ADRESI "https://vade.example/" CACHE STRING "The makers' website")
set(VADE_WHATSAPP_ADRESI "https://wa.me/900000000000" CACHE STRING "WhatsApp click-to-chat link")
set(VADE_GUNCELLEME_ADRESI "" CACHE STRING "Opened before quitting to update; empty opens nothing")
