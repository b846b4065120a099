<?php
// Answers only requests that ask for JSON by their Accept header, and keeps
// the headers it saw.
$accept = $_SERVER['HTTP_ACCEPT'] ?? '(none)';
file_put_contents(__DIR__ . '/accepts.txt', $accept . "\n", FILE_APPEND);
if ($accept !== 'text/json') { http_response_code(406); exit; }
header('Content-Type: text/json');
echo '{"rows": [{"x": 1.5}, {"x": null}], "b10": true, "B2": "two", "a": []}';
