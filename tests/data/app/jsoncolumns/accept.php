<?php
// Answers only a request that asks for JSON; echoes the query as a row.
if (!isset($_SERVER['HTTP_ACCEPT']) || $_SERVER['HTTP_ACCEPT'] !== 'text/json') {
    http_response_code(503);
    exit;
}
header('Content-Type: text/json');
echo json_encode([$_GET]);
