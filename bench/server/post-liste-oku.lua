-- wrk: the app's market list request.
wrk.method = "POST"
wrk.body = "komut=liste_oku"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
