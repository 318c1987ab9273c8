-- wrk: a lookup of one name, which the server answers from its cache after the first time.
wrk.method = "POST"
wrk.body = "komut=domainkontrol&domain=ornekalan.com"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
